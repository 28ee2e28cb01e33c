/*
 * Shows the one pane that fits the state of the scan and of the duplicate analysis, or the
 * results. wanted() derives that state afresh, refresh() swaps the pane when controllers report a
 * change, and refreshResults() fills the figures and the list. Clicks in the list come to
 * trigger(), which reveals a file or changes the review; the ticks then follow from the cleanup
 * controller's signal. start_ points at the button that starts an analysis in the present state,
 * or is null.
 */
#include "Sorvik/Review/DuplicatesView.hpp"

#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Components/EmptyStateView.hpp"
#include "Sorvik/Components/SymbolView.hpp"
#include "Sorvik/Components/SystemSymbol.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"
#include "Sorvik/Review/DuplicatesFailurePanel.hpp"
#include "Sorvik/Services/Localized.hpp"
#include "SorvikCore/PathUtilities.hpp"

#include <QUrl>

namespace sorvik {

namespace {

constexpr int inset = DuplicateRowDelegate::sideInset;

ThemeColor accent() {
    // The palette's accent in either appearance.
    const auto color = QPalette().color(QPalette::Highlight);
    return {color, color};
}

} // namespace

DuplicatesView::DuplicatesView(Services services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), summary_(QBoxLayout::LeftToRight, 16, 16),
      groupCount_(localized("Groups"), DisplayFormat::count(0)),
      reclaimable_(localized("Potentially reclaimable"), DisplayFormat::bytes(0),
                   localized("keeping one copy of each")),
      showInSuggestions_(localized("Show in Suggestions")), analyzeAgain_(localized("Analyze Again")) {
    setObjectName("screen.duplicates");
    showInSuggestions_.setObjectName("showDuplicatesInSuggestions");
    analyzeAgain_.setObjectName("analyzeDuplicatesAgain");
    summary_.setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    summary_.setMaximumWidth(DuplicateRowDelegate::maximumContentWidth);
    summary_.content().addWidget(&groupCount_, 1);
    summary_.content().addWidget(&reclaimable_, 1);
    summary_.content().addWidget(&showInSuggestions_, 0, Qt::AlignVCenter);
    summary_.content().addWidget(&analyzeAgain_, 0, Qt::AlignVCenter);
    summaryRow_.setContentsMargins(inset, inset, inset, 0);
    summaryRow_.addWidget(&summary_, 1);
    summaryRow_.addStretch(0);
    resultsColumn_.setContentsMargins(0, 0, 0, 0);
    resultsColumn_.setSpacing(0);
    resultsColumn_.addLayout(&summaryRow_);
    resultsColumn_.addWidget(&list_, 1);
    results_.setLayout(&resultsColumn_);
    column_.setContentsMargins(0, 0, 0, 0);
    // The results stay in the column for the view's whole life and are only hidden, while pane_
    // gets a newly made widget for each other state.
    column_.addWidget(&results_);
    column_.addLayout(&pane_);
    setLayout(&column_);

    connect(&showInSuggestions_, &QPushButton::clicked, this, [this] {
        services_.actions.sendDuplicatesToSuggestions();
        services_.actions.setSection(AppSection::suggestions);
    });
    connect(&analyzeAgain_, &QPushButton::clicked, this, [this] { services_.actions.startDuplicateScan(); });
    connect(&list_, &DuplicateList::triggered, this, &DuplicatesView::trigger);
    // The list can be deduced only because both signals have the same type.
    for (const auto signal : {&ScanController::treeChanged, &ScanController::phaseChanged})
        connect(&services_.scan, signal, this, &DuplicatesView::refresh);
    connect(&services_.duplicates, &DuplicatesController::phaseChanged, this, &DuplicatesView::refresh);
    // New groups go to refreshResults, which renews the rows in place and rebuilds the pane only
    // if the state has changed with them.
    connect(&services_.duplicates, &DuplicatesController::groupsChanged, this,
            &DuplicatesView::refreshResults);
    connect(&services_.settings, &SettingsStore::settingsChanged, this, [this] {
        // Only the start panel shows a setting, the smallest file size, and it reads it once when
        // built. The other panes needn't be rebuilt.
        if (shown_ == Shown::start)
            refresh();
    });
    connect(&services_.cleanup, &CleanupController::requestsChanged, this, &DuplicatesView::refreshReview);
    refresh();
}

DuplicatesView::Shown DuplicatesView::wanted() const {
    // Asked before the phase: without a tree there is nothing to analyse, whatever the last
    // analysis left behind.
    if (!services_.scan.tree())
        return Shown::noTree;
    switch (services_.duplicates.phase().kind()) {
    case DuplicatesPhase::Kind::idle:
        return Shown::start;
    case DuplicatesPhase::Kind::running:
        return Shown::progress;
    case DuplicatesPhase::Kind::failed:
        return Shown::failure;
    case DuplicatesPhase::Kind::finished:
        break;
    }
    // A finished analysis is two states: with groups it shows the results, without them the pane
    // saying none were found.
    return services_.duplicates.groups().empty() ? Shown::noDuplicates : Shown::results;
}

void DuplicatesView::refresh() {
    const auto next = wanted();
    // Reports can come often during an analysis, so the panel is updated where it stands. Building
    // it anew each time would replace the Cancel button while someone is pressing it.
    if (next == Shown::progress && shown_ == Shown::progress) {
        progress()->setProgress(services_.duplicates.phase().progress());
        return;
    }
    // Cleared before make(), which sets it again for panes with a start button. Otherwise it could
    // go on pointing at a button of the pane being replaced.
    start_ = nullptr;
    pane_.setState(make(next));
    results_.setVisible(next == Shown::results);
    // Must come before refreshResults(), which compares wanted() with shown_ and calls back here
    // when they differ; with the old value the two would call each other without end.
    shown_ = next;
    if (next == Shown::results)
        refreshResults();
}

// The caller takes ownership of the widget. Null stands for the results, which aren't made here.
std::unique_ptr<QWidget> DuplicatesView::make(Shown shown) {
    const auto startAnalysis = [this] { services_.actions.startDuplicateScan(); };
    switch (shown) {
    case Shown::noTree: {
        auto empty = std::make_unique<EmptyStateView>(
            localized("Scan First"), localized("Duplicate analysis works on the results of a scan."),
            "square.on.square");
        empty->setObjectName("duplicatesScanFirst");
        return empty;
    }
    case Shown::start:
        return startPanel();
    case Shown::progress: {
        auto panel = std::make_unique<DuplicatesProgressPanel>();
        panel->setProgress(services_.duplicates.phase().progress());
        connect(&panel->cancel(), &QPushButton::clicked, this, [this] { services_.duplicates.cancel(); });
        return panel;
    }
    case Shown::failure:
        return failurePanel();
    case Shown::noDuplicates: {
        auto empty = std::make_unique<EmptyStateView>(
            localized("No Duplicates Found"),
            localized("No identical files above the size threshold were found."), "checkmark.seal",
            localized("Analyze Again"), startAnalysis);
        empty->setObjectName("noDuplicates");
        start_ = empty->actionButton();
        return empty;
    }
    case Shown::results:
        // This button is a member that outlives the panes, so pointing at it needs no new widget.
        start_ = &analyzeAgain_;
        return nullptr;
    }
    return nullptr;
}

std::unique_ptr<QWidget> DuplicatesView::startPanel() {
    auto panel = std::make_unique<QWidget>();
    panel->setObjectName("duplicatesStart");
    auto* column = new QVBoxLayout(panel.get()); // owned by the panel
    column->setContentsMargins(40, 40, 40, 40);
    column->setSpacing(18);
    column->addStretch(1);
    auto* symbol = new SymbolView("square.on.square.dashed", 48, accent(), panel.get());
    column->addWidget(symbol, 0, Qt::AlignHCenter);
    auto* title =
        new ThemedLabel(localized("Find Duplicate Files"), TextStyle::title2, std::nullopt, panel.get());
    title->setFont(textFont(TextStyle::title2, QFont::DemiBold));
    column->addWidget(title, 0, Qt::AlignHCenter);
    auto* explanation = new ThemedLabel(
        localized("Sorvik compares files of the same size, then reads them on this computer to compute "
                  "fingerprints (SHA-256). Nothing leaves this computer, and duplicates are never removed "
                  "automatically."),
        TextStyle::body, Theme::secondaryLabel(), panel.get());
    explanation->setWordWrap(true);
    explanation->setAlignment(Qt::AlignHCenter);
    explanation->setMaximumWidth(520);
    // Between stretches rather than aligned, so that the lines it wraps into are given their height.
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    // The explanation gets about ten twelfths of the width, up to its 520 pixels: of 600 it takes
    // 500, and of 720 it stops at 520 and the stretches share the rest.
    centred->addWidget(explanation, 10);
    centred->addStretch(1);
    column->addLayout(centred);
    const auto threshold = services_.settings.settings().duplicateOptions.minimumFileSize;
    auto* note = new ThemedLabel(
        localized("Files smaller than %@ are ignored.", {DisplayFormat::bytes(threshold).toStdString()}),
        TextStyle::caption, Theme::secondaryLabel(), panel.get());
    note->setObjectName("duplicatesThreshold");
    column->addWidget(note, 0, Qt::AlignHCenter);
    auto* start = new QPushButton(localized("Start Duplicate Analysis"), panel.get());
    start->setObjectName("startDuplicatesButton");
    start->setIcon(SystemSymbol::icon("play.fill"));
    start->setMinimumHeight(32);
    start->setDefault(true);
    // Decided once, when the panel is built. It stays right because a change of the scan's phase
    // calls refresh(), which builds the start panel again.
    start->setEnabled(!services_.scan.phase().isScanning());
    connect(start, &QPushButton::clicked, this, [this] { services_.actions.startDuplicateScan(); });
    column->addWidget(start, 0, Qt::AlignHCenter);
    column->addStretch(1);
    start_ = start;
    return panel;
}

std::unique_ptr<QWidget> DuplicatesView::failurePanel() {
    // The message is read from the phase, so this may be called only while the phase is failed, as
    // make() does.
    auto panel = std::make_unique<DuplicatesFailurePanel>(services_.duplicates.phase().message());
    connect(&panel->tryAgain(), &QPushButton::clicked, this,
            [this] { services_.actions.startDuplicateScan(); });
    start_ = &panel->tryAgain();
    return panel;
}

// Lays the groups out flat, each as a header, its copies in the group's order and its
// recommendation: a group of three copies gives five rows. The delegate relies on this order to
// draw the copies and the recommendation as one card.
std::vector<DuplicateRow> DuplicatesView::rowsOf() const {
    std::vector<DuplicateRow> rows;
    for (const auto& found : services_.duplicates.groups()) {
        // One copy of the group is made and shared by its rows, so three copies cost three
        // pointers and not three groups. The rows stay valid when the controller replaces its
        // groups.
        const auto group = std::make_shared<const DuplicateGroup>(found);
        const auto keeper = DuplicatesController::keeper(*group);
        // The group is named after its first copy's file; an empty group gets an empty name, since
        // front() needs an element.
        rows.push_back({DuplicateRow::Header{
            group->copies.empty() ? std::string()
                                  : std::string(PathUtilities::lastComponent(group->copies.front().url)),
            group->copyCount(), group->totalBytes(), group->reclaimableBytes()}});
        for (const auto& copy : group->copies) {
            // If there is no keeper, no copy is marked and each has a checkbox. The keeper is
            // never shown as in review, even when the cleanup holds its path, and the model's
            // refreshReview skips it likewise.
            const bool isKeeper = keeper && keeper->url == copy.url;
            rows.push_back({DuplicateRow::Copy{group, copy, isKeeper,
                                               !isKeeper && services_.cleanup.containsPath(copy.url)}});
        }
        rows.push_back({DuplicateRow::Recommendation{group->recommendation()}});
    }
    return rows;
}

void DuplicatesView::refreshResults() {
    // New groups can change the state itself: when the last one goes, the results give way to the
    // pane for no duplicates. refresh() then does the whole work.
    if (wanted() != shown_) {
        refresh();
        return;
    }
    // In the other states there are no results to fill; refresh() comes back here once they are
    // shown.
    if (shown_ != Shown::results)
        return;
    const auto& duplicates = services_.duplicates;
    groupCount_.setValue(DisplayFormat::count(static_cast<std::int64_t>(duplicates.groups().size())));
    reclaimable_.setValue(DisplayFormat::bytes(duplicates.reclaimableBytes()));
    list_.rows().setRows(rowsOf());
}

void DuplicatesView::refreshReview() {
    // This may run while the results are hidden, and harmlessly so: it touches only rows the model
    // has, and rowsOf() asks the cleanup again for new ones.
    list_.rows().refreshReview(
        [this](const std::string& path) { return services_.cleanup.containsPath(path); });
}

void DuplicatesView::trigger(int row, DuplicateList::Target target) {
    // Headers and recommendations have nothing to work, so their clicks end here.
    const auto* copy = std::get_if<DuplicateRow::Copy>(&list_.rows().row(row).value);
    if (!copy)
        return;
    // Copied: the actions below may replace the rows.
    const auto shown = *copy;
    // Handled before the keeper is turned away below, because the keeper can be revealed too.
    if (target == DuplicateList::Target::reveal) {
        services_.workspace->reveal({QUrl::fromLocalFile(QString::fromStdString(shown.copy.url))});
        return;
    }
    if (target != DuplicateList::Target::checkbox || shown.isKeeper)
        return;
    // The cleanup controller is asked rather than the row's own tick, so the toggle goes by the
    // review as it is now. The row isn't changed here: requestsChanged leads to refreshReview,
    // which turns the tick.
    if (services_.cleanup.containsPath(shown.copy.url))
        services_.cleanup.removePath(shown.copy.url);
    else
        services_.actions.addToReview(DuplicatesController::makeCandidate(shown.copy, *shown.group),
                                      shown.group->distinctStorageCount());
}

} // namespace sorvik
