// The overview section: whether the last scan worked, how full the disk is and how much of it the
// scan measured, what fills it and what could be cleaned up; the live progress while a scan runs
// and a first step when there is nothing to show. It keeps no state of its own: it follows the
// scan controller and is rebuilt when what it shows changes.
#pragma once

#include "Sorvik/Components/EmptyStateView.hpp"
#include "Sorvik/Components/StatePane.hpp"
#include "Sorvik/Components/SupportCard.hpp"
#include "Sorvik/Controllers/ScanController.hpp"
#include "Sorvik/Controllers/SuggestionsController.hpp"
#include "Sorvik/Scan/CategoriesCard.hpp"
#include "Sorvik/Scan/ErrorBanner.hpp"
#include "Sorvik/Scan/ScanProgressPanel.hpp"
#include "Sorvik/Scan/StatusStrip.hpp"
#include "Sorvik/Scan/StorageSummaryCard.hpp"
#include "Sorvik/Scan/SuggestedCleanupCard.hpp"
#include "Sorvik/Scan/SuggestionsSummary.hpp"
#include "Sorvik/Services/AppActions.hpp"
#include "Sorvik/Services/LinkController.hpp"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>
#include <functional>
#include <memory>

namespace sorvik {

class OverviewView : public QScrollArea {
    Q_OBJECT

public:
    static constexpr int maximumContentWidth = 1100;
    static constexpr int emptyStateMinimumHeight = 360;

    // Whether a finished scan's summary ends with the support card; asked at each rebuild.
    using ShowsSupportCard = std::function<bool()>;

    // `reduceMotion` keeps the progress panel's figure still.
    OverviewView(ScanController& scan, SuggestionsController& suggestions, LinkController& links,
                 AppActions& actions, ShowsSupportCard showsSupportCard, bool reduceMotion,
                 QWidget* parent = nullptr);

    // The suggestions' state and totals for the suggested-cleanup card; they follow the
    // suggestions controller.
    void setSuggestions(const SuggestionsSummary& suggestions);
    const SuggestionsSummary& suggestions() const { return suggestions_; }

    // What is shown; each is absent when the current state does not show it.
    ErrorBanner* errorBanner() { return banner_.stateAs<ErrorBanner>(); }
    EmptyStateView* emptyState() { return main_.stateAs<EmptyStateView>(); }
    ScanProgressPanel* progressPanel() { return main_.stateAs<ScanProgressPanel>(); }
    StatusStrip* statusStrip() { return strip_.stateAs<StatusStrip>(); }
    StorageSummaryCard* storageCard() { return storage_.stateAs<StorageSummaryCard>(); }
    SuggestedCleanupCard* suggestedCleanupCard() { return cleanup_.stateAs<SuggestedCleanupCard>(); }
    CategoriesCard* categoriesCard() { return categories_.stateAs<CategoriesCard>(); }
    SupportCard* supportCard() { return support_.stateAs<SupportCard>(); }

private:
    void rebuild();
    // The main place's part: the progress while a scan runs, a first step before any scan.
    std::unique_ptr<QWidget> mainPart();
    // The finished scan's parts, or none.
    void showSummary(const ScanSession* session);
    void dismissFailure();

    SuggestionsSummary currentSuggestions() const;
    void followSuggestions();

    ScanController& scan_;
    SuggestionsController& suggestionsController_;
    LinkController& links_;
    AppActions& actions_;
    const ShowsSupportCard showsSupportCard_;
    const bool reduceMotion_;
    SuggestionsSummary suggestions_;
    QWidget page_;
    QHBoxLayout margins_;
    QWidget content_;
    QVBoxLayout column_;
    // One place per part, in the order they are shown.
    StatePane banner_;
    StatePane main_;
    StatePane strip_;
    QHBoxLayout cardRow_;
    StatePane storage_{Qt::AlignTop};
    StatePane cleanup_{Qt::AlignTop};
    StatePane categories_;
    StatePane support_;
};

} // namespace sorvik
