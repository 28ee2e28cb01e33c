/*
 * Fills a fixed column of replaceable places from the controllers' current state. Scan signals
 * lead straight to rebuild, while suggestion signals pass through setSuggestions, which rebuilds
 * only if the summary differs from the one held. From the scan's phase and session, rebuild
 * chooses the banner, the main part and whether the summary cards appear. Buttons in the parts
 * lead back to the app's actions or, for the banner, to dismissFailure, which changes the scan's
 * phase.
 */
#include "Sorvik/Scan/OverviewView.hpp"

#include "Sorvik/Components/DisplayFormat.hpp"

namespace sorvik {

namespace {

// Whether the scan's totals leave out a folder it could not read or did not list whole.
bool leavesOutUnread(const ScanController& scan) {
    const auto& tree = scan.tree();
    // Without a tree there is nothing to report as left out.
    if (!tree)
        return false;
    if (scan.unreadParts().below(NodeID::root))
        return true;
    // The root's own state is tested separately: an inaccessible or partial root makes the totals
    // incomplete whatever unreadParts() answered.
    const auto root = tree->node(NodeID::root);
    return root && (root->scanState == ScanState::inaccessible || root->scanState == ScanState::partial);
}

} // namespace

OverviewView::OverviewView(ScanController& scan, SuggestionsController& suggestions, LinkController& links,
                           AppActions& actions, ShowsSupportCard showsSupportCard, bool reduceMotion,
                           QWidget* parent)
    : QScrollArea(parent), scan_(scan), suggestionsController_(suggestions), links_(links), actions_(actions),
      showsSupportCard_(std::move(showsSupportCard)), reduceMotion_(reduceMotion) {
    setObjectName("overview");
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    page_.setAutoFillBackground(false);
    margins_.setContentsMargins(24, 24, 24, 24);
    margins_.setSpacing(0);
    content_.setMaximumWidth(maximumContentWidth);
    column_.setContentsMargins(0, 0, 0, 0);
    column_.setSpacing(18);
    cardRow_.setSpacing(18);
    cardRow_.addLayout(&storage_, 1);
    cardRow_.addLayout(&cleanup_, 1);
    column_.addLayout(&banner_);
    column_.addLayout(&main_);
    column_.addLayout(&strip_);
    column_.addLayout(&cardRow_);
    column_.addLayout(&categories_);
    column_.addLayout(&support_);
    column_.addStretch();
    content_.setLayout(&column_);
    margins_.addWidget(&content_, 1, Qt::AlignTop);
    margins_.addStretch(0);
    page_.setLayout(&margins_);
    setWidget(&page_);
    viewport()->setAutoFillBackground(false);

    // The signals can share a braced list only because their pointers have one type; a signal with
    // other parameters needs its own connect.
    for (const auto signal : {&ScanController::phaseChanged, &ScanController::sessionChanged,
                              &ScanController::persistenceWarningChanged})
        connect(&scan, signal, this, &OverviewView::rebuild);
    for (const auto signal :
         {&SuggestionsController::candidatesChanged, &SuggestionsController::duplicateCandidatesChanged,
          &SuggestionsController::isComputingChanged})
        connect(&suggestions, signal, this, &OverviewView::followSuggestions);
    // Assigned directly and not through setSuggestions, which would return without building the
    // page if the summary equalled the initial one.
    suggestions_ = currentSuggestions();
    rebuild();
}

SuggestionsSummary OverviewView::currentSuggestions() const {
    return {suggestionsController_.isComputing(), suggestionsController_.reclaimableBytes(),
            suggestionsController_.safeReclaimableBytes(), suggestionsController_.needsReviewCount()};
}

void OverviewView::followSuggestions() {
    setSuggestions(currentSuggestions());
}

// Keeps the last summary, because rebuild creates the cleanup card anew and needs it also when
// only the scan has changed.
void OverviewView::setSuggestions(const SuggestionsSummary& suggestions) {
    if (suggestions == suggestions_)
        return;
    suggestions_ = suggestions;
    rebuild();
}

void OverviewView::rebuild() {
    const auto& phase = scan_.phase();
    banner_.setState(phase.kind() == ScanPhase::Kind::failed
                         ? std::make_unique<ErrorBanner>(phase.message(), [this] { dismissFailure(); })
                         : nullptr);
    // While a scan runs and its progress panel already exists, the main part is left alone, so
    // that signals arriving during the scan do not replace the panel with a fresh one. In other
    // phases it is always chosen again.
    if (!phase.isScanning() || !progressPanel())
        main_.setState(mainPart());
    // The session of an earlier scan may still be there while a new one runs; its cards are held
    // back until the scanning phase ends.
    showSummary(phase.isScanning() || !scan_.session() ? nullptr : &*scan_.session());
}

// The order of the tests matters: a running scan comes before an existing session, and a session
// leaves this place empty for the summary cards. The invitation to scan is left for the case with
// neither, which includes a first scan that failed, where it stands below the error banner.
std::unique_ptr<QWidget> OverviewView::mainPart() {
    if (scan_.phase().isScanning())
        return std::make_unique<ScanProgressPanel>(scan_, reduceMotion_);
    if (scan_.session())
        return nullptr;
    auto empty = std::make_unique<EmptyStateView>(
        DisplayFormat::text("No Scan Yet"),
        DisplayFormat::text(
            "Scan your Home folder to see what uses space and what can safely be cleaned up."),
        "externaldrive.badge.questionmark", DisplayFormat::text("Scan Home Folder"),
        [this] { actions_.startScan(ScanScopeKind::home); });
    empty->setObjectName("overviewEmptyState");
    empty->setMinimumHeight(emptyStateMinimumHeight);
    return empty;
}

// A null session clears the summary places together, so no card of an earlier result stays beside
// the progress panel or the empty state.
void OverviewView::showSummary(const ScanSession* session) {
    if (!session) {
        for (auto* place : {&strip_, &storage_, &cleanup_, &categories_, &support_})
            place->setState(nullptr);
        return;
    }
    strip_.setState(std::make_unique<StatusStrip>(*session, scan_.persistenceWarning(),
                                                  [this] { actions_.setSection(AppSection::diagnostics); }));
    storage_.setState(std::make_unique<StorageSummaryCard>(*session, leavesOutUnread(scan_)));
    cleanup_.setState(std::make_unique<SuggestedCleanupCard>(
        suggestions_, [this] { actions_.setSection(AppSection::suggestions); },
        [this] { actions_.setSection(AppSection::explorer); }));
    categories_.setState(
        std::make_unique<CategoriesCard>(session->summary.categories, session->summary.allocatedBytes));
    // Asked at each rebuild and not remembered, so a changed answer takes effect the next time the
    // page is rebuilt.
    support_.setState(showsSupportCard_() ? std::make_unique<SupportCard>(links_, true) : nullptr);
}

void OverviewView::dismissFailure() {
    // Only a failure may be dismissed; a late call must not overwrite the phase of a scan that has
    // started since.
    if (scan_.phase().kind() != ScanPhase::Kind::failed)
        return;
    // With a tree still held from a scan, the phase returns to finished and not to idle, which is
    // kept for having no result at all.
    scan_.setPhase(scan_.tree() ? ScanPhase::finished() : ScanPhase::idle());
}

} // namespace sorvik
