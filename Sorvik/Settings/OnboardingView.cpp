/*
 * Builds the whole first-run page in its constructor and then only refreshes it. A click on a card
 * goes through select into AppActions, which holds the choice; refreshChoice reads it back for the
 * cards and the start button, so the view keeps no copy that could drift. Each way out ends in
 * completeOnboarding, and all but skipping then hand a scan to AppActions. Colours and icons are
 * baked in by refreshLook, which has to run again after a palette change. The startup disk's
 * figures arrive later, from a background read begun on each new appearance.
 */
#include "Sorvik/Settings/OnboardingView.hpp"

#include "Sorvik/Components/SystemSymbol.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Services/Background.hpp"
#include "Sorvik/Services/Localized.hpp"

#include <QApplication>
#include <QEvent>
#include <QShowEvent>
#include <QStyle>

namespace sorvik {

namespace {

// Used both for the pixmap request and for the label's fixed size, so the two cannot disagree.
constexpr int iconSize = 72;

QString kindTitle(ScanScopeKind kind) {
    return QString::fromStdString(title(kind));
}

} // namespace

// Widgets and layouts are members handed to Qt by address, not heap objects. Members are destroyed
// in reverse order of declaration and before the QScrollArea base, so each detaches itself from
// its Qt parent before that parent could try to delete it. Keep page_ and column_ declared ahead
// of the layouts set on them.
OnboardingView::OnboardingView(SettingsStore& settings, PermissionsController& permissions,
                               AppActions& actions, std::shared_ptr<const MetadataCollector> metadata,
                               const std::string& homeFolder, QWidget* parent)
    : QScrollArea(parent), settings_(settings), actions_(actions), metadata_(std::move(metadata)),
      title_(localized("Understand your computer before you delete anything.")),
      subtitle_(localized("Sorvik shows what fills your disk, what made it, and what is safe to remove."),
                TextStyle::title3, Theme::secondaryLabel()),
      question_(localized("What should Sorvik look at first?"), TextStyle::headline),
      homeCard_(std::string(symbolName(ScanScopeKind::home)), localized("Your home folder"),
                localized("Recommended"),
                localized("Documents, downloads, app data and caches — where most of the space you can free "
                          "usually is. Quick to scan.")),
      startupDiskCard_(
          std::string(symbolName(ScanScopeKind::startupDisk)), kindTitle(ScanScopeKind::startupDisk),
          std::nullopt,
          localized("Everything on this computer, including apps, other users' folders and system data. "
                    "Takes longer.")),
      access_(permissions), promises_(),
      staysHere_("lock.laptopcomputer", localized("Stays on this computer"),
                 localized("No account, no tracking, no network.")),
      namesOnly_("doc.text.magnifyingglass", localized("Names and sizes only"),
                 localized("File contents are not read during scans.")),
      nothingRemoved_("hand.raised", localized("Nothing removed without you"),
                      localized("Items go to the Trash only after your review.")),
      returnKey_(QKeySequence(Qt::Key_Return), this), enterKey_(QKeySequence(Qt::Key_Enter), this) {
    setObjectName("onboarding");
    // The page follows the viewport's width, so wrapped text reflows on a narrow window; with the
    // horizontal bar off there would be no other way to reach what is cut off.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A page that fits shows no empty scroll bar beside it.
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // Section 1: who is speaking, and what for.
    icon_.setPixmap(QApplication::windowIcon().pixmap(iconSize, iconSize));
    // The label keeps its full square even if the window icon yields a smaller pixmap or none, so
    // the header does not shift.
    icon_.setFixedSize(iconSize, iconSize);
    icon_.setAccessibleName(QString());
    title_.setObjectName("onboardingTitle");
    title_.setFont(textFont(TextStyle::largeTitle, QFont::DemiBold));
    title_.setAlignment(Qt::AlignCenter);
    title_.setWordWrap(true);
    title_.setAccessibleName(title_.text());
    subtitle_.setAlignment(Qt::AlignCenter);
    subtitle_.setWordWrap(true);
    header_.setSpacing(8);
    header_.addWidget(&icon_, 0, Qt::AlignHCenter);
    header_.addWidget(&title_);
    header_.addWidget(&subtitle_);

    // Section 2: the first scope.
    homeCard_.setObjectName("onboardingChoice.home");
    startupDiskCard_.setObjectName("onboardingChoice.startupDisk");
    connect(&homeCard_, &QAbstractButton::clicked, this, [this] { select(ScanScopeKind::home); });
    connect(&startupDiskCard_, &QAbstractButton::clicked, this,
            [this] { select(ScanScopeKind::startupDisk); });
    cards_.setSpacing(12);
    // Equal stretch gives both cards the same claim on the width, whatever the length of their
    // texts.
    cards_.addWidget(&homeCard_, 1);
    cards_.addWidget(&startupDiskCard_, 1);
    scope_.setSpacing(10);
    scope_.addWidget(&question_);
    scope_.addLayout(&cards_);

    // Section 4: the ways out.
    startScan_.setObjectName("onboardingStartScanButton");
    startScan_.setMinimumWidth(220);
    startScan_.setFont(textFont(TextStyle::title3, QFont::DemiBold));
    startScan_.setDefault(true);
    // The choice is read when the button is clicked, not when the connection is made, so the last
    // selected card counts.
    connect(&startScan_, &QPushButton::clicked, this, [this] { startFirstScan(actions_.firstScanChoice()); });
    // Qt tells the main Return key from the keypad's Enter, hence two shortcuts. Both go through
    // click(), so they follow the same path as the mouse and do nothing while the button is
    // disabled.
    connect(&returnKey_, &QShortcut::activated, &startScan_, &QPushButton::click);
    connect(&enterKey_, &QShortcut::activated, &startScan_, &QPushButton::click);
    // The menu's actions must exist before refreshLook runs at the end, because that is where they
    // get their icons.
    buildOtherLocations(homeFolder);
    other_.setObjectName("onboardingOtherLocations");
    other_.setText(localized("Scan another location"));
    other_.setMenu(&otherMenu_);
    other_.setFlat(true);
    other_.setCursor(Qt::PointingHandCursor);
    other_.setFont(textFont(TextStyle::callout));
    skip_.setObjectName("onboardingSkipButton");
    skip_.setText(localized("Skip for now"));
    skip_.setFlat(true);
    skip_.setCursor(Qt::PointingHandCursor);
    skip_.setFont(textFont(TextStyle::callout));
    connect(&skip_, &QPushButton::clicked, this, &OnboardingView::skip);
    secondary_.setSpacing(20);
    secondary_.addStretch(1);
    secondary_.addWidget(&other_);
    secondary_.addWidget(&skip_);
    secondary_.addStretch(1);
    actionsColumn_.setSpacing(12);
    actionsColumn_.addWidget(&startScan_, 0, Qt::AlignHCenter);
    actionsColumn_.addLayout(&secondary_);

    // Section 5: the promises, sharing the width equally.
    promises_.setSpacing(16);
    for (auto* promise : {&staysHere_, &namesOnly_, &nothingRemoved_})
        promises_.addWidget(promise, 1, Qt::AlignTop);

    sections_.setContentsMargins(0, 0, 0, 0);
    sections_.setSpacing(24);
    sections_.addLayout(&header_);
    sections_.addLayout(&scope_);
    sections_.addWidget(&access_);
    sections_.addLayout(&actionsColumn_);
    sections_.addLayout(&promises_);
    sections_.addStretch(1);
    column_.setLayout(&sections_);
    column_.setMaximumWidth(maximumColumnWidth);
    centring_.setContentsMargins(40, 36, 40, 36);
    centring_.addStretch(1);
    // The column outweighs the two stretches 100 to 1 until it reaches maximumColumnWidth; what is
    // left goes to the sides. In a viewport 1000 wide the margins leave 920, the column stops at
    // 780, and about 70 falls on each side.
    centring_.addWidget(&column_, 100);
    centring_.addStretch(1);
    page_.setLayout(&centring_);
    // setWidget turns on the page's own background fill, which refreshLook turns off again, so
    // refreshLook has to come after this call.
    setWidget(&page_);

    refreshChoice();
    refreshLook();
}

// Fills the menu with the places that have no card of their own, then adds the folder chooser
// after a separator.
void OnboardingView::buildOtherLocations(const std::string& homeFolder) {
    otherMenu_.setObjectName("onboardingOtherLocationsMenu");
    for (const auto kind : {ScanScopeKind::downloads, ScanScopeKind::documents, ScanScopeKind::desktop,
                            ScanScopeKind::library, ScanScopeKind::developer, ScanScopeKind::applications}) {
        // A place this machine lacks (a Linux home has no Library) would only fail to scan.
        if (!isOffered(kind, homeFolder))
            continue;
        auto* item = otherMenu_.addAction(kindTitle(kind));
        item->setObjectName("onboardingScan." + QString::fromUtf8(rawValue(kind)));
        // The symbol's name travels in the action's data, where refreshLook finds it whenever the
        // icon has to be drawn anew.
        item->setData(QString::fromUtf8(symbolName(kind)));
        // Starts this kind directly and bypasses select, so the cards' choice is not changed from
        // here.
        connect(item, &QAction::triggered, this, [this, kind] { startFirstScan(kind); });
    }
    otherMenu_.addSeparator();
    auto* choose = otherMenu_.addAction(localized("Choose Folder or Volume…"));
    choose->setObjectName("onboardingChooseFolder");
    choose->setData(QString("folder.badge.plus"));
    connect(choose, &QAction::triggered, this, &OnboardingView::chooseOtherLocation);
    // The menu is a window of its own and may take a new palette after the screen.
    connect(&otherMenu_, &QMenu::aboutToShow, this, &OnboardingView::refreshLook);
}

// The background part captures its own shared pointer to the collector and nothing of this view,
// so it can finish after the view is gone. The second lambda touches members and is tied to this
// object by the first argument. An empty result is stored as it is and clears the card's figures.
QFuture<void> OnboardingView::loadStartupDisk() {
    return runInBackground(
        this, [metadata = metadata_] { return metadata->volumeInfo("/"); },
        [this](const std::optional<VolumeInfo>& volume) {
            startupDisk_ = volume;
            startupDiskCard_.setVolume(volume);
        });
}

void OnboardingView::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    // Each appearance reads the figures afresh; a window coming back from the taskbar is no new one.
    if (event->spontaneous())
        return;
    // The stored value and the card are cleared together before the new read, so figures from an
    // earlier appearance are not shown as current.
    startupDisk_.reset();
    startupDiskCard_.setVolume(std::nullopt);
    loadStartupDisk();
}

// refreshLook sets palettes on the viewport and style sheets on the buttons, not on this widget,
// so handling the event here does not set it off again.
void OnboardingView::changeEvent(QEvent* event) {
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        refreshLook();
}

void OnboardingView::select(ScanScopeKind kind) {
    actions_.setFirstScanChoice(kind);
    refreshChoice();
}

// Selects at most one card. If the stored choice is some other kind, neither is selected, yet the
// button still names what it would scan.
void OnboardingView::refreshChoice() {
    const auto choice = actions_.firstScanChoice();
    homeCard_.setSelected(choice == ScanScopeKind::home);
    startupDiskCard_.setSelected(choice == ScanScopeKind::startupDisk);
    startScan_.setText(localized("Scan %@", {title(choice)}));
    startScan_.setAccessibleName(startScan_.text());
}

// Pixmaps and style sheets hold fixed colours and do not follow the palette by themselves, so all
// of them are made again here. Calling it repeatedly is harmless, since each call replaces the
// earlier values.
void OnboardingView::refreshLook() {
    auto page = palette();
    // Only the viewport gets the canvas colour, and the page is left unfilled so that it shows
    // through. The view's own palette stays untouched, because the colours below are read from it.
    page.setColor(QPalette::Window, Theme::canvasBackground().resolved(palette()));
    viewport()->setPalette(page);
    viewport()->setAutoFillBackground(true);
    page_.setAutoFillBackground(false);
    const auto accent = palette().color(QPalette::Highlight);
    startScan_.setIcon(QIcon(SystemSymbol::pixmap("play.fill", 16, palette().color(QPalette::HighlightedText),
                                                  devicePixelRatioF())));
    // The three colours go into one arg call and fill the markers in a single pass. darker(115)
    // divides the brightness by 1.15 for the pressed state, so 230 becomes 200.
    startScan_.setStyleSheet(
        QString("QPushButton { background: %1; color: %2; border: none; border-radius: 9px; "
                "padding: 10px 24px; } QPushButton:pressed { background: %3; }")
            .arg(accent.name(), palette().color(QPalette::HighlightedText).name(),
                 accent.darker(115).name()));
    skip_.setStyleSheet(QString("QPushButton { color: %1; border: none; }").arg(accent.name()));
    const int size = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &otherMenu_);
    // The separator carries no data, so the test for an empty symbol passes over it.
    for (auto* item : otherMenu_.actions())
        if (const auto symbol = item->data().toString(); !symbol.isEmpty())
            item->setIcon(
                SystemSymbol::tintedIcon(symbol.toStdString(), size, otherMenu_, QPalette::WindowText));
}

void OnboardingView::completeOnboarding() {
    settings_.update([](UserSettings& settings) { settings.hasCompletedOnboarding = true; });
}

void OnboardingView::startFirstScan(ScanScopeKind kind) {
    completeOnboarding();
    actions_.startScan(kind);
}

// The flag is set before the chooser opens, and nothing here takes it back, however the choice
// ends.
void OnboardingView::chooseOtherLocation() {
    completeOnboarding();
    actions_.chooseFolderAndScan();
}

void OnboardingView::skip() {
    completeOnboarding();
}

} // namespace sorvik
