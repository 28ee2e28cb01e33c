/*
 * Builds the content of the About window as one column and keeps its pictures in step with the
 * palette. The constructor adds the widgets from top to bottom, so the order of its calls is the
 * order on screen; the placeholder warning and the note about missing links are created only when
 * the configuration calls for them. Link buttons exist just for destinations the link controller
 * reports as available, and their clicks go back to that controller. refreshIcons runs at the end
 * of construction and again on each palette change.
 */
#include "Sorvik/App/AboutView.hpp"

#include "Sorvik/Components/SystemSymbol.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Services/Localized.hpp"
#include "SorvikCore/Resources.hpp"

#include <QApplication>
#include <QEvent>
#include <algorithm>

namespace sorvik {

namespace {

constexpr int padding = 28;
constexpr int spacing = 14;
// In logical pixels: at a device pixel ratio of 2, refreshIcons asks for a pixmap of 96 × 2 = 192
// pixels a side.
constexpr int iconSize = 96;

std::string_view linkSymbol(LinkController::Destination destination) {
    using enum LinkController::Destination;
    switch (destination) {
    case support:
        return "heart";
    case website:
        return "globe";
    case privacy:
        return "hand.raised";
    case releaseNotes:
        return "doc.text";
    case download:
        return "arrow.down.circle";
    case contact:
        return "questionmark.bubble";
    }
    // Reached only by a value outside the enumerators. Without a default case the compiler can
    // still warn when a new destination has no symbol here.
    return "";
}

// The running application's icon, else the one installed with the resources.
QIcon applicationIcon() {
    // An icon can be non-null and still offer no sizes, so both are checked before it is preferred
    // to the file.
    if (const auto icon = QApplication::windowIcon(); !icon.isNull() && !icon.availableSizes().isEmpty())
        return icon;
    const auto file = resources::path("icons/sorvik.svg");
    // Without the file the icon is null and its pixmap empty, which leaves the label blank.
    return file ? QIcon(QString::fromStdString(*file)) : QIcon();
}

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

// The link controller is held by reference and used by later clicks, so it must outlive the view.
AboutView::AboutView(const ReleaseConfiguration& configuration, LinkController& links, QWidget* parent)
    : QWidget(parent), links_(links), name_(qt(configuration.productName), TextStyle::largeTitle),
      version_(qt(configuration.versionDescription()), TextStyle::body, Theme::secondaryLabel()),
      tagline_(localized("Understand this computer before you delete anything."), TextStyle::title3),
      freeLine_(localized("Free to use, with no account, no ads and no locked features."), TextStyle::callout,
                Theme::secondaryLabel()),
      privacyCard_(QBoxLayout::TopToBottom, 16, 0), privacy_(links), support_(links, false) {
    setObjectName("aboutWindow");
    setAccessibleName(localized("About %@", {configuration.productName}));
    setFixedWidth(contentWidth);
    column_.setContentsMargins(padding, padding, padding, padding);
    column_.setSpacing(spacing);
    column_.setSizeConstraint(QLayout::SetMinAndMaxSize);

    icon_.setFixedSize(iconSize, iconSize);
    // The pixmap is requested at the size times the device pixel ratio; scaling fits it back into
    // the fixed 96 by 96 label.
    icon_.setScaledContents(true);
    column_.addWidget(&icon_, 0, Qt::AlignHCenter);

    name_.setFont(textFont(TextStyle::largeTitle, QFont::DemiBold));
    name_.setObjectName("aboutProductName");
    column_.addWidget(&name_, 0, Qt::AlignHCenter);
    version_.setObjectName("aboutVersion");
    column_.addWidget(&version_, 0, Qt::AlignHCenter);

    // The optional stays empty in a build with real links, so the column gets no blank row for it.
    if (!configuration.placeholderLinkNames().empty()) {
        warning_.emplace(placeholderWarning(), "exclamationmark.triangle", TextStyle::caption,
                         Theme::warning());
        warning_->setObjectName("aboutPlaceholderWarning");
        column_.addWidget(&*warning_);
    }
    tagline_.setWordWrap(true);
    tagline_.setAlignment(Qt::AlignHCenter);
    column_.addWidget(&tagline_);
    freeLine_.setWordWrap(true);
    freeLine_.setAlignment(Qt::AlignHCenter);
    column_.addWidget(&freeLine_);

    privacyCard_.content().addWidget(&privacy_);
    column_.addWidget(&privacyCard_);

    addLinkButtons();
    if (!hasAnyLink()) {
        noLinks_.emplace(noLinksNote(), TextStyle::caption, Theme::secondaryLabel());
        noLinks_->setObjectName("aboutNoLinks");
        noLinks_->setWordWrap(true);
        noLinks_->setAlignment(Qt::AlignHCenter);
        column_.addWidget(&*noLinks_);
    }
    column_.addWidget(&support_);
    setLayout(&column_);
    // Comes last because it walks linkButtons_, which addLinkButtons has to fill first.
    refreshIcons();
}

QString AboutView::placeholderWarning() {
    return localized(
        "This build still uses placeholder links (example.com). Configure the SORVIK_* build settings "
        "before distributing it.");
}

QString AboutView::noLinksNote() {
    return localized("This build carries no links, so it offers no website, updates or help pages.");
}

// Asks about every destination in the table, not just those with a button here: a build with only
// a download link has no button in the row, yet does not count as having no links.
bool AboutView::hasAnyLink() const {
    return std::ranges::any_of(LinkController::destinationTable.allCases(),
                               [this](auto destination) { return links_.isAvailable(destination); });
}

void AboutView::addLinkButtons() {
    linkRow_.setSpacing(12);
    // This stretch and the one after the loop share the spare width, which keeps the buttons
    // centred however many there are.
    linkRow_.addStretch();
    for (const auto destination : offeredDestinations) {
        if (!links_.isAvailable(destination))
            continue;
        const auto title = LinkController::title(destination);
        // A single "&" would mark a shortcut letter ("Contact & Help").
        auto button = std::make_unique<QPushButton>(QString(title).replace("&", "&&"));
        button->setObjectName(QString("aboutLink.") +
                              LinkController::destinationTable.name(destination).data());
        // Screen readers get the plain title, without the doubled "&" that the button text needs.
        button->setAccessibleName(title);
        connect(button.get(), &QPushButton::clicked, this, [this, destination] { links_.open(destination); });
        // The layout does not own the button; linkButtons_ does. The plain pointer has to be
        // handed over before the move below empties the unique_ptr.
        linkRow_.addWidget(button.get());
        linkButtons_.emplace_back(destination, std::move(button));
    }
    linkRow_.addStretch();
    column_.addLayout(&linkRow_);
}

void AboutView::changeEvent(QEvent* event) {
    // The base class handles the event first, so the icons are redrawn afterwards from the new
    // palette.
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        refreshIcons();
}

// Symbols on buttons take the button text colour of the palette in effect.
void AboutView::refreshIcons() {
    icon_.setPixmap(applicationIcon().pixmap(QSize(iconSize, iconSize) * devicePixelRatioF()));
    // Each symbol is as high as a line of the button's own font, so it matches the text beside it.
    for (const auto& [destination, button] : linkButtons_)
        button->setIcon(
            QIcon(SystemSymbol::pixmap(linkSymbol(destination), button->fontMetrics().height(),
                                       palette().color(QPalette::ButtonText), devicePixelRatioF())));
}

} // namespace sorvik
