/*
 * Builds the two-column uninstall screen and keeps it in step with the controllers it is given.
 * User input goes one way, from the search field, the list and the access button into the
 * controllers; change signals come back to three refresh methods, which read the current state
 * afresh. The constructor makes the connections first and then runs the three once, since signals
 * report only later changes. The controllers are held by reference and must outlive the screen.
 */
#include "Sorvik/Review/UninstallView.hpp"

#include "Sorvik/Components/EmptyStateView.hpp"
#include "Sorvik/Components/ProgressMessageView.hpp"
#include "Sorvik/Components/SymbolView.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"
#include "Sorvik/Services/Localized.hpp"

namespace sorvik {

namespace {

constexpr int columnWidth = 260;

void divide(QFrame& line, QFrame::Shape shape) {
    line.setFrameShape(shape);
    line.setFrameShadow(QFrame::Plain);
    line.setForegroundRole(QPalette::Mid);
}

} // namespace

UninstallView::UninstallView(Services services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), grantAccess_(localized("Grant Access")) {
    setObjectName("screen.uninstall");

    banner_.setObjectName("uninstallAccessBanner");
    banner_.setAutoFillBackground(true);
    banner_.setBackgroundRole(QPalette::Window);
    bannerRow_.setContentsMargins(20, 10, 20, 10);
    bannerRow_.setSpacing(12);
    bannerRow_.addWidget(new SymbolView("folder.badge.person.crop", 20, std::nullopt, &banner_));
    auto* message =
        new ThemedLabel(localized("Sorvik cannot look in your home folder yet, so leftovers cannot be found. "
                                  "Grant access to your home folder once."),
                        TextStyle::callout, std::nullopt, &banner_);
    message->setWordWrap(true);
    bannerRow_.addWidget(message, 1);
    grantAccess_.setObjectName("uninstallGrantAccess");
    bannerRow_.addWidget(&grantAccess_);
    banner_.setLayout(&bannerRow_);
    divide(bannerDivider_, QFrame::HLine);

    search_.setObjectName("uninstallSearch");
    search_.setPlaceholderText(localized("Search apps"));
    search_.setAccessibleName(localized("Search apps"));
    search_.setClearButtonEnabled(true);
    divide(searchDivider_, QFrame::HLine);
    // A range of 0 to 0 makes the bar a busy indicator, which claims no measure of progress.
    loading_.setRange(0, 0);
    loading_.setTextVisible(false);
    loading_.setFixedWidth(120);
    loading_.setAccessibleName(localized("Loading applications"));
    auto* loadingPage = new QWidget;
    auto* loadingLayout = new QVBoxLayout(loadingPage); // owned by the page
    loadingLayout->addWidget(&loading_, 0, Qt::AlignCenter);
    noApplications_.setText(localized("No applications found."));
    noApplications_.setTextFormat(Qt::PlainText);
    noApplications_.setAlignment(Qt::AlignCenter);
    noApplications_.setFont(textFont(TextStyle::callout));
    noApplications_.setObjectName("uninstallNoApplications");
    applications_.setObjectName("uninstallAppList");
    applications_.setAccessibleName(localized("Applications"));
    applications_.setModel(&applicationRows_);
    applications_.setItemDelegate(&applicationDelegate_);
    // The picked application is marked through the row model's setSelected, so the view keeps no
    // selection of its own. Clicks still arrive through the clicked signal.
    applications_.setSelectionMode(QAbstractItemView::NoSelection);
    applications_.setFrameShape(QFrame::NoFrame);
    applications_.setUniformItemSizes(true);
    applications_.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The order of these three calls fixes the page numbers refreshApplications uses: 0 loading, 1
    // no applications, 2 the list.
    appStates_.addWidget(loadingPage);
    appStates_.addWidget(&noApplications_);
    appStates_.addWidget(&applications_);
    appColumnLayout_.setContentsMargins(0, 0, 0, 0);
    appColumnLayout_.setSpacing(0);
    auto* searchRow = new QVBoxLayout;
    searchRow->setContentsMargins(10, 10, 10, 10);
    searchRow->addWidget(&search_);
    appColumnLayout_.addLayout(searchRow);
    appColumnLayout_.addWidget(&searchDivider_);
    appColumnLayout_.addLayout(&appStates_, 1);
    appColumn_.setLayout(&appColumnLayout_);
    appColumn_.setFixedWidth(columnWidth);
    divide(columnDivider_, QFrame::VLine);
    detailColumn_.setContentsMargins(0, 0, 0, 0);

    body_.setContentsMargins(0, 0, 0, 0);
    body_.setSpacing(0);
    body_.addWidget(&appColumn_);
    body_.addWidget(&columnDivider_);
    body_.addLayout(&detailColumn_, 1);
    column_.setContentsMargins(0, 0, 0, 0);
    column_.setSpacing(0);
    column_.addWidget(&banner_);
    column_.addWidget(&bannerDivider_);
    column_.addLayout(&body_, 1);
    setLayout(&column_);

    auto& uninstall = services_.uninstall;
    connect(&grantAccess_, &QPushButton::clicked, this,
            [this] { services_.actions.grantHomeAccessForUninstall(); });
    // Typing changes the controller's search, whose searchChanged then refills the list; the field
    // does not filter rows itself.
    connect(&search_, &QLineEdit::textChanged, this,
            [this](const QString& text) { services_.uninstall.setSearch(text.toStdString()); });
    connect(&applications_, &QListView::clicked, this, [this](const QModelIndex& index) {
        services_.uninstall.select(applicationRows_.application(index.row()));
    });
    for (const auto signal :
         {&UninstallController::applicationsChanged, &UninstallController::isLoadingChanged,
          &UninstallController::searchChanged, &UninstallController::selectedApplicationChanged})
        connect(&uninstall, signal, this, &UninstallView::refreshApplications);
    for (const auto signal :
         {&UninstallController::isAssessingChanged, &UninstallController::assessmentChanged})
        connect(&uninstall, signal, this, &UninstallView::refreshDetail);
    connect(&services_.permissions, &PermissionsController::stateChanged, this,
            &UninstallView::refreshBanner);
    // The connections are already made, so a search kept by the controller is handed back to it
    // unchanged here when it is not empty.
    search_.setText(QString::fromStdString(uninstall.search()));
    // The layouts must be in place before this call: making a widget visible while it has no
    // parent would open it as a window of its own.
    refreshBanner();
    refreshApplications();
    refreshDetail();
}

// The sandbox check comes first, so outside a sandbox the folder is not looked up and no banner is
// shown.
bool UninstallView::needsAccess() const {
    const auto& manager = *services_.permissionManager;
    return manager.isSandboxed() &&
           manager.folderAccess(services_.homeDirectory).kind == FolderAccess::Kind::needsUserSelection;
}

void UninstallView::refreshBanner() {
    const bool shown = needsAccess();
    banner_.setVisible(shown);
    bannerDivider_.setVisible(shown);
}

// Loading outranks an empty list. The second check is on all applications, not on the filtered
// ones, so a search without matches shows an empty list rather than "No applications found." The
// early returns leave the old rows in the model behind the other page.
void UninstallView::refreshApplications() {
    const auto& uninstall = services_.uninstall;
    if (uninstall.isLoading()) {
        appStates_.setCurrentIndex(0);
        return;
    }
    if (uninstall.applications().empty()) {
        appStates_.setCurrentIndex(1);
        return;
    }
    applicationRows_.setApplications(uninstall.filteredApplications());
    applicationRows_.setSelected(uninstall.selectedApplication());
    appStates_.setCurrentIndex(2);
}

// A running assessment outranks a finished one, so earlier results give way to the progress
// message.
void UninstallView::refreshDetail() {
    const auto& uninstall = services_.uninstall;
    detail_ = uninstall.isAssessing()  ? Detail::assessing
              : uninstall.assessment() ? Detail::assessment
                                       : Detail::empty;
    // Assigning detailView_ deletes the view shown before, which also takes it out of the layout,
    // so the column holds one view at a time. A new view is built even when the state stays the
    // same; the open cards survive because expandedItems_ belongs to the screen.
    if (detail_ == Detail::assessing)
        detailView_ =
            std::make_unique<ProgressMessageView>(localized("Looking for what this app left behind…"));
    else if (detail_ == Detail::empty)
        detailView_ = std::make_unique<EmptyStateView>(
            localized("Uninstall an App"),
            localized("Pick an app to see what it left behind in your home folder."), "app.dashed");
    else
        detailView_ =
            std::make_unique<UninstallAssessmentView>(services_.uninstall, services_.actions, expandedItems_);
    detailColumn_.addWidget(detailView_.get());
}

// Access may have changed while the screen was hidden, so the banner is checked again on showing.
void UninstallView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    services_.uninstall.loadIfNeeded();
    refreshBanner();
}

} // namespace sorvik
