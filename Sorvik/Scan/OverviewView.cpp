#include "Sorvik/Scan/OverviewView.hpp"

#include "Sorvik/Scan/DisplayFormat.hpp"

namespace sorvik {

OverviewView::OverviewView(AppModel& model, bool reduceMotion, QWidget* parent)
    : QScrollArea(parent), model_(model), reduceMotion_(reduceMotion) {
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

    auto& scan = model_.scan();
    for (const auto signal : {&ScanController::phaseChanged, &ScanController::sessionChanged,
                              &ScanController::persistenceWarningChanged})
        connect(&scan, signal, this, &OverviewView::rebuild);
    auto& suggestions = model_.suggestions();
    for (const auto signal :
         {&SuggestionsController::candidatesChanged, &SuggestionsController::duplicateCandidatesChanged,
          &SuggestionsController::isComputingChanged})
        connect(&suggestions, signal, this, &OverviewView::followSuggestions);
    suggestions_ = currentSuggestions();
    rebuild();
}

SuggestionsSummary OverviewView::currentSuggestions() const {
    const auto& suggestions = model_.suggestions();
    return {suggestions.isComputing(), suggestions.reclaimableBytes(), suggestions.safeReclaimableBytes(),
            suggestions.needsReviewCount()};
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
    const auto& scan = model_.scan();
    const auto& phase = scan.phase();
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
        panel_ = std::make_unique<ScanProgressPanel>(model_, reduceMotion_);
        mainPlace_.addWidget(panel_.get());
    } else if (!scanning && !scan.session()) {
        empty_ = std::make_unique<EmptyStateView>(
            DisplayFormat::text("No Scan Yet"),
            DisplayFormat::text(
                "Scan your Home folder to see what uses space and what can safely be cleaned up."),
            "externaldrive.badge.questionmark", DisplayFormat::text("Scan Home Folder"),
            [this] { model_.startScan(ScanScopeKind::home); });
        empty_->setObjectName("overviewEmptyState");
        empty_->setMinimumHeight(emptyStateMinimumHeight);
        mainPlace_.addWidget(empty_.get());
    }
    if (!scanning && scan.session())
        showSummary(*scan.session());
}

void OverviewView::showSummary(const ScanSession& session) {
    strip_ = std::make_unique<StatusStrip>(session, model_.scan().persistenceWarning(),
                                           [this] { model_.setSection(AppSection::diagnostics); });
    stripPlace_.addWidget(strip_.get());
    storage_ = std::make_unique<StorageSummaryCard>(session);
    cleanup_ = std::make_unique<SuggestedCleanupCard>(
        suggestions_, [this] { model_.setSection(AppSection::suggestions); },
        [this] { model_.setSection(AppSection::explorer); });
    cardRow_.addWidget(storage_.get(), 1, Qt::AlignTop);
    cardRow_.addWidget(cleanup_.get(), 1, Qt::AlignTop);

    categories_ =
        std::make_unique<CategoriesCard>(session.summary.categories, session.summary.allocatedBytes);
    categoriesPlace_.addWidget(categories_.get());
    if (model_.shouldShowSupportCard()) {
        support_ = std::make_unique<SupportCard>(model_.links(), true);
        supportPlace_.addWidget(support_.get());
    }
}

void OverviewView::dismissFailure() {
    auto& scan = model_.scan();
    if (scan.phase().kind() != ScanPhase::Kind::failed)
        return;
    scan.setPhase(scan.tree() ? ScanPhase::finished() : ScanPhase::idle());
}

} // namespace sorvik
