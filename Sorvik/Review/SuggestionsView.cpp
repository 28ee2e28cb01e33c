/*
 * Shows the suggestions screen in one of four states: no session, waiting, list or empty. refresh
 * asks wanted for the state and either fills the list or puts a message in the pane; refreshRows,
 * reorder and refreshReview are narrower updates for signals that touch only part of the screen. A
 * click on a row arrives in trigger, which passes it to the controllers and actions and leaves the
 * review's ticks to refreshReview, connected to the cleanup controller's signal. rowsOf builds the
 * rows afresh, while open details live in the list's model.
 */
#include "Sorvik/Review/SuggestionsView.hpp"

#include "Sorvik/Components/EmptyStateView.hpp"
#include "Sorvik/Components/ProgressMessageView.hpp"
#include "Sorvik/Services/Localized.hpp"

#include <QUrl>
#include <functional>
#include <unordered_map>

namespace sorvik {

namespace {

constexpr int inset = SuggestionRowDelegate::sideInset;

} // namespace

SuggestionsView::SuggestionsView(Services services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
    setObjectName("screen.suggestions");
    summaryRow_.setContentsMargins(inset, inset, inset, 6);
    summary_.setMaximumWidth(SuggestionRowDelegate::maximumContentWidth);
    summaryRow_.addWidget(&summary_, 1);
    summaryRow_.addStretch(0);
    pageColumn_.setContentsMargins(0, 0, 0, 0);
    pageColumn_.setSpacing(10);
    pageColumn_.addLayout(&summaryRow_);
    pageColumn_.addWidget(&list_, 1);
    page_.setLayout(&pageColumn_);
    column_.setContentsMargins(0, 0, 0, 0);
    column_.addWidget(&page_);
    column_.addLayout(&pane_);
    setLayout(&column_);

    const auto& scan = services_.scan;
    auto& suggestions = services_.suggestions;
    for (const auto signal : {&ScanController::sessionChanged, &ScanController::phaseChanged})
        connect(&scan, signal, this, &SuggestionsView::refresh);
    connect(&suggestions, &SuggestionsController::isComputingChanged, this, &SuggestionsView::refresh);
    for (const auto signal :
         {&SuggestionsController::candidatesChanged, &SuggestionsController::duplicateCandidatesChanged,
          &SuggestionsController::visibleGroupsChanged})
        connect(&suggestions, signal, this, &SuggestionsView::refresh);
    connect(&suggestions, &SuggestionsController::sortOrderChanged, this, &SuggestionsView::reorder);
    connect(&services_.duplicates, &DuplicatesController::groupsChanged, this, &SuggestionsView::refreshRows);
    connect(&services_.cleanup, &CleanupController::requestsChanged, this, &SuggestionsView::refreshReview);
    connect(&summary_.openReview(), &QPushButton::clicked, this,
            [this] { services_.actions.setSection(AppSection::review); });
    connect(&list_, &SuggestionList::triggered, this, &SuggestionsView::trigger);
    // Signals report changes only, so the state at construction is shown by this call.
    refresh();
}

// The order of the tests decides. Without a session the answer is noSession even while the phase
// says scanning, and a running scan or computation hides candidates that are already there.
SuggestionsView::Shown SuggestionsView::wanted() const {
    if (!services_.scan.session())
        return Shown::noSession;
    if (services_.suggestions.isComputing() || services_.scan.phase().isScanning())
        return Shown::waiting;
    // Hidden groups make no difference here: with candidates present but every group switched off,
    // the state is still list, with no rows.
    if (!services_.suggestions.candidates().empty() || !services_.suggestions.duplicateCandidates().empty())
        return Shown::list;
    return Shown::empty;
}

void SuggestionsView::refresh() {
    const auto next = wanted();
    if (next == Shown::list) {
        // The rows are filled in before the page is made visible below.
        refreshRows();
        pane_.setState(nullptr);
    } else if (next != shown_ || !pane_.state() || next == Shown::waiting) {
        // The wait's sentence follows the scan's phase.
        pane_.setState(make(next));
    }
    page_.setVisible(next == Shown::list);
    shown_ = next;
}

// Takes any state but list, which would fall through to the empty message; refresh calls it only
// for the other three.
std::unique_ptr<QWidget> SuggestionsView::make(Shown shown) {
    std::unique_ptr<QWidget> state;
    if (shown == Shown::noSession)
        state = std::make_unique<EmptyStateView>(
            localized("No Suggestions Yet"),
            localized("Scan a folder first. Suggestions appear once the scan finishes."), "sparkles",
            localized("Scan Home Folder"), [this] { services_.actions.startScan(ScanScopeKind::home); });
    else if (shown == Shown::waiting)
        state = std::make_unique<ProgressMessageView>(
            services_.scan.phase().isScanning() ? localized("Suggestions appear when the scan finishes…")
                                                : localized("Analyzing results…"));
    else
        state = std::make_unique<EmptyStateView>(
            localized("No Suggestions"),
            localized("Sorvik found nothing it would suggest removing in this scan. That is a good sign."),
            "checkmark.seal");
    state->setObjectName(shown == Shown::noSession ? "noSuggestionsYet"
                         : shown == Shown::waiting ? "suggestionsWaiting"
                                                   : "noSuggestions");
    return state;
}

// Hidden groups and groups without candidates get no header. The caller supplies the byte totals,
// so reorder can reuse those already shown.
std::vector<SuggestionRow>
SuggestionsView::rowsOf(const std::function<std::int64_t(SuggestionGroup)>& bytesInGroup) const {
    const auto& suggestions = services_.suggestions;
    std::unordered_map<std::string, std::int64_t> copies;
    for (const auto& group : services_.duplicates.groups())
        copies.try_emplace(group.id, group.distinctStorageCount());
    std::vector<std::pair<SuggestionGroup, std::vector<std::shared_ptr<const CleanupCandidate>>>> listed;
    std::size_t count = 0;
    for (const auto group : suggestionGroupTable.allCases()) {
        if (!suggestions.visibleGroups().contains(group))
            continue;
        auto candidates = suggestions.candidatesInGroup(group);
        // One more for the header. An empty group adds it too but gets no rows, so the sum is an
        // upper bound: groups of 3, 0 and 2 reserve 8 places for 7 rows.
        count += candidates.size() + 1;
        if (!candidates.empty())
            listed.emplace_back(group, std::move(candidates));
    }
    std::vector<SuggestionRow> rows;
    rows.reserve(count);
    for (auto& [group, candidates] : listed) {
        rows.push_back({SuggestionRow::Header{group, static_cast<std::int64_t>(candidates.size()),
                                              bytesInGroup(group)}});
        for (auto& candidate : candidates) {
            // Stays empty when the candidate has no duplicate group or its group is not among the
            // present ones.
            std::optional<std::int64_t> copyCount;
            if (const auto& id = candidate->duplicateGroupID())
                if (const auto found = copies.find(*id); found != copies.end())
                    copyCount = found->second;
            // Read before the next statement moves the pointer into the row, which leaves
            // `candidate` null.
            const bool held = services_.cleanup.containsPath(candidate->url());
            rows.push_back({SuggestionRow::Candidate{std::move(candidate), held, copyCount}});
        }
    }
    return rows;
}

void SuggestionsView::refreshRows() {
    // The duplicate groups can change while another state is shown; then there is no list to fill.
    if (wanted() != Shown::list)
        return;
    list_.setRows(
        rowsOf([this](SuggestionGroup group) { return services_.suggestions.bytesInGroup(group); }));
    // The rows already carry fresh ticks; this call also brings the summary's figures up to date.
    refreshReview();
}

void SuggestionsView::reorder() {
    // The totals are taken from the headers in the list, so both the state last shown and the one
    // wanted now must be the list.
    if (shown_ != Shown::list || wanted() != Shown::list) {
        refresh();
        return;
    }
    // Only the order within each group changed: the groups' totals and the summary stand.
    std::unordered_map<SuggestionGroup, std::int64_t> shownBytes;
    for (const auto& row : list_.rows().rows())
        if (const auto* header = std::get_if<SuggestionRow::Header>(&row.value))
            shownBytes.emplace(header->group, header->bytes);
    list_.setRows(rowsOf([&](SuggestionGroup group) {
        const auto found = shownBytes.find(group);
        // A group without a header in the list has no total to reuse, so the controller is asked
        // for it.
        return found != shownBytes.end() ? found->second : services_.suggestions.bytesInGroup(group);
    }));
}

void SuggestionsView::refreshReview() {
    const auto& suggestions = services_.suggestions;
    summary_.setFigures(suggestions.reclaimableBytes(), suggestions.safeReclaimableBytes(),
                        static_cast<std::int64_t>(services_.cleanup.requests().size()));
    list_.rows().refreshReview(
        [this](const std::string& path) { return services_.cleanup.containsPath(path); });
}

void SuggestionsView::trigger(int row, SuggestionList::Target target) {
    using Target = SuggestionList::Target;
    const auto& shown = list_.rows().row(row);
    if (const auto* header = std::get_if<SuggestionRow::Header>(&shown.value)) {
        // Headers end here whatever the target, so the std::get below does not meet them; adding
        // all works for the safe group alone.
        if (target == Target::addAll && header->group == SuggestionGroup::safeCleanup)
            addAllSafe();
        return;
    }
    // Copied: the actions below may replace the rows.
    const auto item = std::get<SuggestionRow::Candidate>(shown.value);
    // `item` shares ownership of the candidate, so this reference outlives a replacement of the
    // rows.
    const auto& candidate = *item.candidate;
    switch (target) {
    case Target::checkbox:
        if (candidate.safetyLevel() == SafetyLevel::protected_)
            return;
        // The review is asked, not the row's tick, so the click toggles what the review holds now.
        if (services_.cleanup.containsPath(candidate.url()))
            services_.cleanup.removePath(candidate.url());
        else
            services_.actions.addToReview(candidate, item.duplicateCopyCount);
        return;
    case Target::row:
        // `row` is a position and may mean another item once the rows are replaced, so it is used
        // before the action below runs.
        list_.rows().toggleExpanded(row);
        if (candidate.nodeID())
            services_.actions.selectNode(candidate.nodeID());
        return;
    case Target::reveal:
        services_.workspace->reveal({QUrl::fromLocalFile(QString::fromStdString(candidate.url()))});
        return;
    case Target::showInExplorer:
        // A candidate without a node has nothing to point the explorer at, so the click does
        // nothing.
        if (candidate.nodeID())
            services_.actions.revealInExplorer(*candidate.nodeID(), AppSection::explorer);
        return;
    default:
        return;
    }
}

void SuggestionsView::addAllSafe() {
    // One change of the review with one plan; the candidates it already holds are left alone.
    std::vector<CleanupCandidate> safe;
    // The candidates themselves are copied, not their pointers; with none in the group the action
    // gets an empty list.
    for (const auto& candidate : services_.suggestions.candidatesInGroup(SuggestionGroup::safeCleanup))
        safe.push_back(*candidate);
    services_.actions.addAllToReview(safe);
}

} // namespace sorvik
