// The overview section: whether the last scan worked, how full the disk is and how much of it the
// scan measured, what fills it and what could be cleaned up; the live progress while a scan runs
// and a first step when there is nothing to show. It keeps no state of its own: it follows the
// scan controller and is rebuilt when what it shows changes.
#pragma once

#include "Sorvik/Components/EmptyStateView.hpp"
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
#include <vector>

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
    ErrorBanner* errorBanner() { return banner_.get(); }
    EmptyStateView* emptyState() { return empty_.get(); }
    ScanProgressPanel* progressPanel() { return panel_.get(); }
    StatusStrip* statusStrip() { return strip_.get(); }
    StorageSummaryCard* storageCard() { return storage_.get(); }
    SuggestedCleanupCard* suggestedCleanupCard() { return cleanup_.get(); }
    CategoriesCard* categoriesCard() { return categories_.get(); }
    SupportCard* supportCard() { return support_.get(); }

private:
    void rebuild();
    void showSummary(const ScanSession& session);
    void dismissFailure();
    // Takes a part off the page; it is deleted once the event that replaced it has finished, as it
    // may be replaced from inside its own button's click.
    template <class Part> void retire(std::unique_ptr<Part>& part);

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
    QVBoxLayout bannerPlace_;
    QVBoxLayout mainPlace_;
    QVBoxLayout stripPlace_;
    QHBoxLayout cardRow_;
    QVBoxLayout categoriesPlace_;
    QVBoxLayout supportPlace_;
    std::vector<std::unique_ptr<QWidget>> retired_;
    std::unique_ptr<ErrorBanner> banner_;
    std::unique_ptr<EmptyStateView> empty_;
    std::unique_ptr<ScanProgressPanel> panel_;
    std::unique_ptr<StatusStrip> strip_;
    std::unique_ptr<StorageSummaryCard> storage_;
    std::unique_ptr<SuggestedCleanupCard> cleanup_;
    std::unique_ptr<CategoriesCard> categories_;
    std::unique_ptr<SupportCard> support_;
};

} // namespace sorvik
