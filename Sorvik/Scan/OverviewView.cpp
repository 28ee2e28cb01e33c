#include "Sorvik/Scan/OverviewView.hpp"

#include "Sorvik/Components/DisplayFormat.hpp"

namespace sorvik {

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
    for (auto* place : {&bannerPlace_, &mainPlace_, &stripPlace_, &categoriesPlace_, &supportPlace_})
        place->setContentsMargins(0, 0, 0, 0);
    cardRow_.setSpacing(18);
    column_.addLayout(&bannerPlace_);
    column_.addLayout(&mainPlace_);
    column_.addLayout(&stripPlace_);
    column_.addLayout(&cardRow_);
    column_.addLayout(&categoriesPlace_);
    column_.addLayout(&supportPlace_);
    column_.addStretch();
    content_.setLayout(&column_);
    margins_.addWidget(&content_, 1, Qt::AlignTop);
    margins_.addStretch(0);
    page_.setLayout(&margins_);
    setWidget(&page_);
    viewport()->setAutoFillBackground(false);

    for (const auto signal : {&ScanController::phaseChanged, &ScanController::sessionChanged,
                              &ScanController::persistenceWarningChanged})
        connect(&scan, signal, this, &OverviewView::rebuild);
    for (const auto signal :
         {&SuggestionsController::candidatesChanged, &SuggestionsController::duplicateCandidatesChanged,
          &SuggestionsController::isComputingChanged})
        connect(&suggestions, signal, this, &OverviewView::followSuggestions);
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

template <class Part> void OverviewView::retire(std::unique_ptr<Part>& part) {
    if (!part)
        return;
    part->hide();
    // Leaving its parent takes it out of the layout too.
    part->setParent(nullptr);
    if (retired_.empty())
        QMetaObject::invokeMethod(
            this, [this] { retired_.clear(); }, Qt::QueuedConnection);
    retired_.push_back(std::move(part));
}

void OverviewView::setSuggestions(const SuggestionsSummary& suggestions) {
    if (suggestions == suggestions_)
        return;
    suggestions_ = suggestions;
    rebuild();
}

void OverviewView::rebuild() {
    const auto& phase = scan_.phase();
    const bool scanning = phase.isScanning();
    retire(strip_);
    retire(storage_);
    retire(cleanup_);
    retire(categories_);
    retire(support_);
    retire(banner_);
    retire(empty_);
    if (!scanning)
        retire(panel_);

    if (phase.kind() == ScanPhase::Kind::failed) {
        banner_ = std::make_unique<ErrorBanner>(phase.message(), [this] { dismissFailure(); });
        bannerPlace_.addWidget(banner_.get());
    }
    if (scanning && !panel_) {
        panel_ = std::make_unique<ScanProgressPanel>(scan_, reduceMotion_);
        mainPlace_.addWidget(panel_.get());
    } else if (!scanning && !scan_.session()) {
        empty_ = std::make_unique<EmptyStateView>(
            DisplayFormat::text("No Scan Yet"),
            DisplayFormat::text(
                "Scan your Home folder to see what uses space and what can safely be cleaned up."),
            "externaldrive.badge.questionmark", DisplayFormat::text("Scan Home Folder"),
            [this] { actions_.startScan(ScanScopeKind::home); });
        empty_->setObjectName("overviewEmptyState");
        empty_->setMinimumHeight(emptyStateMinimumHeight);
        mainPlace_.addWidget(empty_.get());
    }
    if (!scanning && scan_.session())
        showSummary(*scan_.session());
}

void OverviewView::showSummary(const ScanSession& session) {
    strip_ = std::make_unique<StatusStrip>(session, scan_.persistenceWarning(),
                                           [this] { actions_.setSection(AppSection::diagnostics); });
    stripPlace_.addWidget(strip_.get());
    storage_ = std::make_unique<StorageSummaryCard>(session);
    cleanup_ = std::make_unique<SuggestedCleanupCard>(
        suggestions_, [this] { actions_.setSection(AppSection::suggestions); },
        [this] { actions_.setSection(AppSection::explorer); });
    cardRow_.addWidget(storage_.get(), 1, Qt::AlignTop);
    cardRow_.addWidget(cleanup_.get(), 1, Qt::AlignTop);

    categories_ =
        std::make_unique<CategoriesCard>(session.summary.categories, session.summary.allocatedBytes);
    categoriesPlace_.addWidget(categories_.get());
    if (showsSupportCard_()) {
        support_ = std::make_unique<SupportCard>(links_, true);
        supportPlace_.addWidget(support_.get());
    }
}

void OverviewView::dismissFailure() {
    if (scan_.phase().kind() != ScanPhase::Kind::failed)
        return;
    scan_.setPhase(scan_.tree() ? ScanPhase::finished() : ScanPhase::idle());
}

} // namespace sorvik
