/*
 * Makes one toolbar button serve both to start and to cancel a scan. refresh() switches its name,
 * text, icon and menu whenever the scan phase or the selected scope kind changes, and press() acts
 * on the state shown at that moment. The menu is built once, before the first refresh() attaches
 * it, and its items start a scan of their own kind or ask for a folder.
 */
#include "Sorvik/Shell/ScanToolbarButtons.hpp"

#include "Sorvik/Shell/AppCommands.hpp"
#include "Sorvik/Shell/SystemSymbol.hpp"
#include "SorvikCore/L10n.hpp"

namespace sorvik {

namespace {

QString localized(std::string_view english) {
    return QString::fromStdString(L10n::string(english, english));
}

} // namespace

ScanToolbarButtons::ScanToolbarButtons(AppModel& model, QWidget* parent)
    : QToolButton(parent), model_(model) {
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    buildMenu();
    connect(this, &QToolButton::clicked, this, &ScanToolbarButtons::press);
    connect(&model_.scan(), &ScanController::phaseChanged, this, &ScanToolbarButtons::refresh);
    connect(&model_, &AppModel::selectedScopeKindChanged, this, &ScanToolbarButtons::refresh);
    refresh();
}

void ScanToolbarButtons::buildMenu() {
    menu_.setObjectName("toolbarScanMenu");
    const auto addKind = [this](ScanScopeKind kind) {
        auto* item =
            menu_.addAction(SystemSymbol::icon(symbolName(kind)), QString::fromStdString(title(kind)));
        item->setObjectName("scan." + QString::fromUtf8(rawValue(kind)));
        // `kind` is captured by value, since the action fires long after addKind has returned.
        connect(item, &QAction::triggered, this, [this, kind] { model_.startScan(kind); });
    };
    for (const auto kind :
         {ScanScopeKind::home, ScanScopeKind::desktop, ScanScopeKind::documents, ScanScopeKind::downloads,
          ScanScopeKind::library, ScanScopeKind::developer, ScanScopeKind::applications})
        addKind(kind);
    menu_.addSeparator();
    addKind(ScanScopeKind::startupDisk);
    menu_.addSeparator();
    auto* choose =
        menu_.addAction(SystemSymbol::icon("folder.badge.plus"), localized("Choose Folder or Volume…"));
    choose->setObjectName("scan.chooseFolder");
    connect(choose, &QAction::triggered, this, [this] { model_.chooseFolderAndScan(); });
}

// The object name changes with the state, so a lookup by name finds the button just while it has
// that role.
void ScanToolbarButtons::refresh() {
    if (model_.scan().phase().isScanning()) {
        setObjectName("cancelScanButton");
        setText(localized("Cancel Scan"));
        setIcon(SystemSymbol::icon("stop.circle"));
        setToolTip(text());
        // Detaches the menu without destroying it: `menu_` is a member, and the other branch
        // attaches it again with its items intact.
        setMenu(nullptr);
        setPopupMode(QToolButton::DelayedPopup);
    } else {
        setObjectName("toolbarScanButton");
        setText(localized("Scan ") + QString::fromStdString(title(model_.selectedScopeKind())));
        setIcon(SystemSymbol::icon("arrow.clockwise.circle"));
        setToolTip(text());
        setMenu(&menu_);
        // In this mode the arrow opens the menu while a click on the button itself still emits
        // `clicked` and reaches press().
        setPopupMode(QToolButton::MenuButtonPopup);
    }
    setAccessibleName(text());
}

void ScanToolbarButtons::press() {
    if (showsCancel())
        AppCommands::cancelScan(model_);
    else
        model_.startScan();
}

} // namespace sorvik
