/*
 * Turns a symbol's name into a coloured picture using the icons of the desktop's theme. icon()
 * finds the name in a fixed table and returns the first of its icons that the theme can supply,
 * after the theme settings have been prepared once. pixmap() uses that icon only as a shape and
 * fills it with the caller's brush, and tintedIcon() collects such pixmaps at several sizes into
 * one icon. A symbol that cannot be found is no error: icon() returns a null icon, and the other
 * two return transparent pictures of the usual size.
 */
#include "Sorvik/Components/SystemSymbol.hpp"

#include <QPainter>
#include <QStandardPaths>
#include <algorithm>
#include <array>
#include <initializer_list>
#include <mutex>

namespace sorvik::SystemSymbol {

namespace {

// Each symbol with the freedesktop icon names that draw it, best first. Symbolic icons come first:
// they are single-coloured and take a tint; the plain names serve themes without symbolic icons.
struct Mapping {
    // Compared as a whole and by case with the name passed to icon(), so callers must spell it
    // exactly as it stands here.
    std::string_view symbol;
    // Tried from left to right. An entry may give fewer than three names; the places left over are
    // empty views, which icon() skips. A fourth name would not compile.
    std::array<std::string_view, 3> icons;
};

// The array's length is deduced from its entries, so a new symbol needs only a new line. The order
// of the entries does not have to be sorted, as icon() searches from the top and takes the first
// match; the groups are there for the reader. Different symbols may share icons, and then they
// look the same: "heart" and "heart.circle.fill" both draw emblem-favorite-symbolic. Nothing
// checks the names when the program is built: a wrong one shows only as a missing symbol when it
// runs.
constexpr std::array mappings{
    // File categories.
    Mapping{"app.dashed", {"application-x-executable-symbolic", "application-x-executable"}},
    Mapping{"gearshape.2", {"emblem-system-symbolic", "preferences-system-symbolic", "preferences-system"}},
    Mapping{"tray.full", {"drive-multidisk-symbolic", "drive-harddisk-symbolic", "drive-harddisk"}},
    Mapping{"doc.text.magnifyingglass", {"edit-find-symbolic", "system-search-symbolic", "edit-find"}},
    Mapping{"hourglass", {"preferences-system-time-symbolic", "alarm-symbolic", "appointment-soon"}},
    Mapping{"exclamationmark.bubble", {"dialog-error-symbolic", "dialog-error"}},
    Mapping{"globe", {"web-browser-symbolic", "network-workgroup-symbolic", "web-browser"}},
    Mapping{"arrow.down.circle", {"folder-download-symbolic", "go-down-symbolic", "folder-download"}},
    Mapping{"hammer", {"applications-engineering-symbolic", "applications-engineering"}},
    Mapping{"shippingbox", {"package-x-generic-symbolic", "package-x-generic"}},
    Mapping{"cube.box",
            {"application-x-addon-symbolic", "package-x-generic-symbolic", "application-x-addon"}},
    Mapping{"server.rack", {"network-server-symbolic", "computer-symbolic", "network-server"}},
    Mapping{"film.stack", {"video-x-generic-symbolic", "folder-videos-symbolic", "video-x-generic"}},
    Mapping{"archivebox", {"package-x-generic-symbolic", "folder-symbolic", "package-x-generic"}},
    Mapping{"doc.richtext", {"x-office-document-symbolic", "text-x-generic-symbolic", "x-office-document"}},
    Mapping{"square.on.square", {"edit-copy-symbolic", "edit-copy"}},
    Mapping{"opticaldiscdrive", {"media-optical-symbolic", "drive-optical-symbolic", "media-optical"}},
    Mapping{"gearshape", {"emblem-system-symbolic", "preferences-system-symbolic", "preferences-system"}},
    Mapping{"person.crop.square", {"avatar-default-symbolic", "user-home-symbolic", "avatar-default"}},
    Mapping{"trash", {"user-trash-symbolic", "user-trash"}},
    Mapping{"questionmark.folder", {"folder-symbolic", "folder"}},
    // Safety levels.
    Mapping{"checkmark.seal", {"emblem-ok-symbolic", "emblem-default-symbolic", "emblem-default"}},
    Mapping{"leaf", {"security-high-symbolic", "emblem-ok-symbolic", "security-high"}},
    Mapping{"eye", {"view-reveal-symbolic", "find-location-symbolic", "edit-find"}},
    Mapping{"questionmark.diamond", {"dialog-question-symbolic", "help-browser-symbolic", "dialog-question"}},
    Mapping{"exclamationmark.triangle", {"dialog-warning-symbolic", "dialog-warning"}},
    Mapping{"lock.shield", {"channel-secure-symbolic", "changes-prevent-symbolic", "system-lock-screen"}},
    // Links, cards and banners.
    Mapping{"heart", {"emblem-favorite-symbolic", "emblem-favorite"}},
    Mapping{"heart.circle.fill", {"emblem-favorite-symbolic", "emblem-favorite"}},
    Mapping{"hand.raised",
            {"preferences-system-privacy-symbolic", "security-high-symbolic", "security-high"}},
    Mapping{"doc.text", {"text-x-generic-symbolic", "x-office-document-symbolic", "text-x-generic"}},
    Mapping{"questionmark.bubble", {"help-browser-symbolic", "dialog-question-symbolic", "help-browser"}},
    Mapping{"questionmark.circle", {"dialog-question-symbolic", "help-browser-symbolic", "dialog-question"}},
    Mapping{"arrow.up.right.square", {"send-to-symbolic", "document-send-symbolic", "go-next"}},
    Mapping{"xmark", {"window-close-symbolic", "window-close"}},
    Mapping{"chevron.right", {"pan-end-symbolic", "go-next-symbolic", "go-next"}},
    Mapping{"lock.laptopcomputer", {"computer-symbolic", "system-lock-screen-symbolic", "computer"}},
    Mapping{"network.slash",
            {"network-offline-symbolic", "network-wired-disconnected-symbolic", "network-offline"}},
    Mapping{"cpu", {"computer-symbolic", "applications-system-symbolic", "computer"}},
    Mapping{"checkmark.circle", {"emblem-ok-symbolic", "object-select-symbolic", "emblem-default"}},
    Mapping{"xmark.circle.fill", {"window-close-symbolic", "process-stop-symbolic", "process-stop"}},
    Mapping{"xmark.octagon", {"dialog-error-symbolic", "process-stop-symbolic", "dialog-error"}},
    Mapping{"info.circle", {"dialog-information-symbolic", "help-about-symbolic", "dialog-information"}},
    Mapping{"arrow.uturn.backward.circle", {"edit-undo-symbolic", "document-revert-symbolic", "edit-undo"}},
    Mapping{"arrow.clockwise", {"view-refresh-symbolic", "view-refresh"}},
    Mapping{"folder", {"folder-symbolic", "folder"}},
    Mapping{"magnifyingglass", {"edit-find-symbolic", "system-search-symbolic", "edit-find"}},
    Mapping{"internaldrive", {"drive-harddisk-symbolic", "drive-harddisk"}},
    // The sidebar, the toolbar and the access sheet.
    Mapping{"gauge.with.dots.needle.33percent", {"drive-harddisk-symbolic", "drive-harddisk"}},
    Mapping{"square.grid.3x3.topleft.filled", {"view-grid-symbolic", "view-app-grid-symbolic", "view-grid"}},
    Mapping{"clock.arrow.circlepath", {"document-open-recent-symbolic", "appointment-soon-symbolic"}},
    Mapping{"stethoscope", {"applications-system-symbolic", "system-run-symbolic", "applications-system"}},
    Mapping{"folder.badge.person.crop", {"folder-visiting-symbolic", "folder-symbolic", "folder"}},
    Mapping{"folder.badge.plus", {"folder-new-symbolic", "folder-new"}},
    Mapping{"arrow.clockwise.circle", {"view-refresh-symbolic", "view-refresh"}},
    Mapping{"stop.circle", {"process-stop-symbolic", "media-playback-stop-symbolic", "process-stop"}},
    Mapping{"sidebar.trailing", {"sidebar-show-right-symbolic", "view-dual-symbolic"}},
    Mapping{"square.dashed", {"view-more-symbolic", "applications-system-symbolic"}},
    Mapping{"square.grid.3x3.square", {"view-grid-symbolic", "view-app-grid-symbolic", "view-grid"}},
    Mapping{"list.bullet", {"view-list-bullet-symbolic", "view-list-symbolic", "view-list"}},
    Mapping{"line.3.horizontal.decrease.circle", {"format-justify-center-symbolic", "view-list-symbolic"}},
    // Drawn apart from the empty form, so that a highlight in force shows.
    Mapping{"line.3.horizontal.decrease.circle.fill",
            {"view-sort-descending-symbolic", "view-sort-descending", "format-justify-center-symbolic"}},
    Mapping{"arrow.up.arrow.down.circle",
            {"view-sort-ascending-symbolic", "view-sort-descending-symbolic", "view-sort-ascending"}},
    // The scope kinds.
    Mapping{"house", {"user-home-symbolic", "user-home"}},
    Mapping{"menubar.dock.rectangle", {"user-desktop-symbolic", "user-desktop"}},
    Mapping{"doc", {"folder-documents-symbolic", "x-office-document-symbolic", "folder-documents"}},
    Mapping{"square.grid.2x2", {"view-app-grid-symbolic", "view-grid-symbolic", "view-grid"}},
    Mapping{"externaldrive",
            {"drive-removable-media-symbolic", "drive-harddisk-symbolic", "drive-removable-media"}},
    // The suggestions, duplicates and uninstall screens.
    Mapping{"star", {"non-starred-symbolic", "starred-symbolic", "non-starred"}},
    Mapping{"star.fill", {"starred-symbolic", "starred"}},
    Mapping{"person.2", {"system-users-symbolic", "avatar-default-symbolic", "system-users"}},
    Mapping{"square.on.square.dashed", {"edit-copy-symbolic", "edit-copy"}},
    Mapping{"exclamationmark.triangle.fill", {"dialog-warning-symbolic", "dialog-warning"}},
    Mapping{"checklist", {"view-list-symbolic", "view-list-bullet-symbolic", "view-list"}},
    Mapping{"sparkles", {"starred-symbolic", "starred"}},
    Mapping{"books.vertical",
            {"accessories-dictionary-symbolic", "user-bookmarks-symbolic", "accessories-dictionary"}},
    // The overview and the scan progress.
    Mapping{"externaldrive.badge.questionmark", {"drive-harddisk-symbolic", "dialog-question-symbolic"}},
    Mapping{"exclamationmark.octagon.fill", {"dialog-error-symbolic", "dialog-error"}},
    Mapping{"exclamationmark.circle.fill", {"dialog-warning-symbolic", "dialog-warning"}},
    Mapping{"checkmark.circle.fill", {"emblem-ok-symbolic", "object-select-symbolic", "emblem-default"}},
    Mapping{"arrow.right.circle", {"go-next-symbolic", "go-next"}},
    Mapping{"doc.on.doc", {"edit-copy-symbolic", "edit-copy"}},
    Mapping{"stop.fill", {"media-playback-stop-symbolic", "process-stop-symbolic", "process-stop"}},
    Mapping{"square.stack.3d.up", {"drive-multidisk-symbolic", "drive-harddisk-symbolic", "drive-harddisk"}},
    Mapping{"chart.bar.xaxis", {"view-list-symbolic", "view-list"}},
    // The diagnostics screen.
    Mapping{"externaldrive.badge.exclamationmark",
            {"drive-harddisk-symbolic", "dialog-warning-symbolic", "drive-harddisk"}},
    Mapping{"exclamationmark.arrow.circlepath",
            {"view-refresh-symbolic", "dialog-warning-symbolic", "view-refresh"}},
    Mapping{"pause.circle", {"media-playback-pause-symbolic", "media-playback-pause"}},
    Mapping{"exclamationmark.circle",
            {"emblem-important-symbolic", "dialog-warning-symbolic", "dialog-warning"}},
    Mapping{"list.bullet.rectangle", {"view-list-symbolic", "view-list-bullet-symbolic", "view-list"}},
    Mapping{"doc.on.clipboard", {"edit-paste-symbolic", "edit-copy-symbolic", "edit-paste"}},
    // The cleanup review, result and history screens.
    Mapping{"minus.circle", {"list-remove-symbolic", "list-remove"}},
    Mapping{"hand.raised.fill",
            {"preferences-system-privacy-symbolic", "security-high-symbolic", "security-high"}},
    Mapping{"arrow.turn.down.right", {"go-jump-symbolic", "mail-forward-symbolic", "go-jump"}},
    Mapping{"waveform.path.ecg", {"system-run-symbolic", "utilities-system-monitor-symbolic", "system-run"}},
    Mapping{"exclamationmark.arrow.triangle.2.circlepath",
            {"emblem-synchronizing-symbolic", "dialog-warning-symbolic", "dialog-warning"}},
    Mapping{"arrow.uturn.backward", {"edit-undo-symbolic", "edit-undo"}},
    Mapping{"clock.fill", {"appointment-soon-symbolic", "document-open-recent-symbolic", "appointment-soon"}},
    Mapping{"eye.circle.fill", {"view-reveal-symbolic", "find-location-symbolic", "edit-find"}},
    // Onboarding and the settings window.
    Mapping{"link", {"insert-link-symbolic", "emblem-symbolic-link", "insert-link"}},
    Mapping{"play.fill", {"media-playback-start-symbolic", "media-playback-start"}},
    Mapping{"checkmark.shield.fill", {"security-high-symbolic", "emblem-ok-symbolic", "security-high"}},
    Mapping{"largecircle.fill.circle", {"radio-checked-symbolic", "emblem-ok-symbolic"}},
    Mapping{"circle", {"radio-symbolic", "media-record-symbolic"}},
    // The explanation of a verdict, its sources and the community search.
    Mapping{"app", {"application-x-executable-symbolic", "application-x-executable"}},
    Mapping{"app.badge", {"application-x-executable-symbolic", "application-x-executable"}},
    Mapping{"app.badge.checkmark", {"application-x-executable-symbolic", "application-x-executable"}},
    Mapping{"clock", {"document-open-recent-symbolic", "preferences-system-time-symbolic"}},
    Mapping{"tag", {"bookmark-new-symbolic", "text-x-generic-symbolic"}},
    Mapping{"link.badge.plus", {"insert-link-symbolic", "emblem-symbolic-link"}},
    Mapping{"lightbulb", {"dialog-information-symbolic", "dialog-information"}},
    Mapping{"building.2", {"emblem-documents-symbolic", "x-office-document-symbolic"}},
    Mapping{"chevron.left.forwardslash.chevron.right",
            {"applications-engineering-symbolic", "applications-engineering"}},
    Mapping{"person", {"avatar-default-symbolic", "avatar-default"}},
    Mapping{"person.2", {"system-users-symbolic", "avatar-default-symbolic", "system-users"}},
    Mapping{"arrow.triangle.branch", {"media-playlist-shuffle-symbolic", "media-playlist-shuffle"}},
    Mapping{"eye.slash", {"view-conceal-symbolic", "view-conceal"}},
    Mapping{"hand.thumbsup", {"face-smile-symbolic", "emblem-ok-symbolic", "face-smile"}},
    Mapping{"hand.thumbsdown", {"face-sad-symbolic", "process-stop-symbolic", "face-sad"}},
    Mapping{"apple.logo", {"computer-symbolic", "computer"}},
    // The explorer's header and the inspector.
    Mapping{"chevron.up", {"go-up-symbolic", "pan-up-symbolic", "go-up"}},
    Mapping{"chevron.compact.right", {"pan-end-symbolic", "go-next-symbolic", "go-next"}},
    Mapping{"finder", {"system-file-manager-symbolic", "folder-open-symbolic", "system-file-manager"}},
    Mapping{"plus.circle", {"list-add-symbolic", "list-add"}},
    Mapping{"arrow.up.forward.square", {"go-jump-symbolic", "send-to-symbolic", "go-jump"}},
    Mapping{"icloud", {"weather-overcast-symbolic", "weather-overcast"}},
};

// The symbols are named after one theme: the desktop's own theme is asked first and that one after;
// without a desktop theme (offscreen, a bare window manager) it is the theme, found in the XDG data
// folders as a desktop would search them.
void useFallbackTheme() {
    // The theme settings belong to the whole process, so they are adjusted at the first lookup
    // only. A theme that the program sets afterwards is not overwritten by later lookups.
    static std::once_flag once;
    std::call_once(once, [] {
        auto paths = QIcon::themeSearchPaths();
        // Each data folder contributes its icons subfolder, so /usr/share gives /usr/share/icons.
        // New folders go after the ones Qt already had, which therefore keep their priority, and a
        // folder already in the list is not added twice.
        for (const auto& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
            if (!paths.contains(data + "/icons"))
                paths << data + "/icons";
        QIcon::setThemeSearchPaths(paths);
        // hicolor is the base theme that others fall back on, so having only that counts as having
        // no theme. Three cases follow: with no real theme, Adwaita becomes the theme; with a real
        // theme but no real fallback, Adwaita becomes the fallback; with both set, nothing
        // changes.
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == "hicolor")
            QIcon::setThemeName("Adwaita");
        else if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == "hicolor")
            QIcon::setFallbackThemeName("Adwaita");
    });
}

} // namespace

// Looks the symbol up in the table, then asks the theme for its icons one by one. For "trash" that
// means user-trash-symbolic first and user-trash if the first is not found. The icon comes back in
// the theme's own colours; tinting is left to pixmap().
QIcon icon(std::string_view name) {
    const auto found =
        std::ranges::find_if(mappings, [&](const Mapping& mapping) { return mapping.symbol == name; });
    // An unknown name returns before the theme settings are touched.
    if (found == mappings.end())
        return {};
    // Has to come before the first fromTheme() call, which would otherwise search without the
    // added folders and the fallback theme.
    useFallbackTheme();
    for (const auto candidate : found->icons) {
        if (candidate.empty())
            continue;
        // The length is passed along because a string view does not promise a terminating zero.
        const auto themed = QIcon::fromTheme(QString::fromUtf8(candidate.data(), candidate.size()));
        if (!themed.isNull())
            return themed;
    }
    // The symbol is known, but the theme has none of its icons.
    return {};
}

// Draws the symbol as a square of `size` logical pixels, sharp at the given pixel ratio. The work
// is done in device pixels on a pixmap whose own ratio is still 1, and the ratio is set on it only
// at the end. The brush may be a plain colour or a gradient laid out from 0 to `size`.
QPixmap pixmap(std::string_view name, int size, const QBrush& fill, qreal devicePixelRatio) {
    // Adding 0.5 before the cut rounds to the nearest pixel: 18 at a ratio of 1.25 is 22.5, which
    // becomes 23. The lower bound of 1 keeps a size of 0 from making a null pixmap, on which
    // nothing can be painted.
    const int device = std::max(1, static_cast<int>(size * devicePixelRatio + 0.5));
    QPixmap result(device, device);
    // A new pixmap's content is undefined. It must start out transparent, because the tint below
    // follows the alpha it finds, and because this is the whole picture when there is no icon.
    result.fill(Qt::transparent);
    const auto source = icon(name);
    if (!source.isNull()) {
        QPainter painter(&result);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The icon may hand back a pixmap of another size than asked for, as it does not enlarge
        // its pictures. Drawing into the full rectangle stretches it to fit, which is why smooth
        // scaling is turned on above.
        painter.drawPixmap(QRect(0, 0, device, device), source.pixmap(QSize(device, device)));
        // Keep the symbol's shape, replace its colour.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        // From here on the painter counts in logical pixels, so that the caller's gradient covers
        // the whole symbol. With size 28 and ratio 2 the pixmap is 56 pixels high and the
        // gradient's end at 28 lands on pixel 56; unscaled, it would end halfway down. The symbol
        // itself is already drawn in device pixels and is not affected.
        painter.scale(devicePixelRatio, devicePixelRatio);
        painter.fillRect(QRectF(0, 0, size, size), fill);
    }
    // Makes the 56 pixels of that example count as 28 when drawn. Set before painting, it would
    // scale the painter as well, and the rectangles above would come out too large. The painter
    // has ended with its block by now.
    result.setDevicePixelRatio(devicePixelRatio);
    return result;
}

// Takes the colour of `role` from the widget's palette as it is now, for the state the widget is
// in, so a disabled widget gives its disabled colour. The result does not follow later changes:
// the caller has to ask for a new icon, as SymbolButton does in changeEvent().
QIcon tintedIcon(std::string_view name, int size, const QWidget& widget, QPalette::ColorRole role) {
    // Also drawn at the usual icon sizes: a toolbar may set its own size after the icon was made,
    // and an icon scales down but never up.
    QIcon result;
    // The requested size comes first and the fixed ones after it, each drawn from the theme afresh
    // instead of scaled from one picture. A size of 18 gives an icon with sides of 18, 16, 22, 24,
    // 32 and 48 logical pixels. For a symbol that is not found the pixmaps are transparent but
    // present, so the icon is not null.
    for (const int side : {size, 16, 22, 24, 32, 48})
        result.addPixmap(pixmap(name, side, widget.palette().color(role), widget.devicePixelRatioF()));
    return result;
}

} // namespace sorvik::SystemSymbol
