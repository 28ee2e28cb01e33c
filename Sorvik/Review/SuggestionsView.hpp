// The suggestions section: nothing before a scan, a wait while a scan runs or the suggestions are
// computed, else the summary over the visible groups' candidates, else the word that nothing was
// found. Candidates go into the review one by one, or the safe group's all at once; a row opens its
// details and selects its node.
#pragma once

#include "Sorvik/Components/StatePane.hpp"
#include "Sorvik/Controllers/CleanupController.hpp"
#include "Sorvik/Controllers/DuplicatesController.hpp"
#include "Sorvik/Controllers/ScanController.hpp"
#include "Sorvik/Controllers/SuggestionsController.hpp"
#include "Sorvik/Review/SuggestionList.hpp"
#include "Sorvik/Review/SuggestionsSummaryCard.hpp"
#include "Sorvik/Services/AppActions.hpp"
#include "Sorvik/Services/WorkspaceActions.hpp"

#include <QVBoxLayout>
#include <functional>
#include <memory>

namespace sorvik {

class SuggestionsView final : public QWidget {
    Q_OBJECT

public:
    enum class Shown { noSession, waiting, list, empty };

    struct Services {
        const ScanController& scan;
        SuggestionsController& suggestions;
        const DuplicatesController& duplicates;
        CleanupController& cleanup;
        AppActions& actions;
        std::shared_ptr<WorkspaceActions> workspace;
    };

    explicit SuggestionsView(Services services, QWidget* parent = nullptr);

    Shown shown() const { return shown_; }
    // The state shown in place of the list: the empty states or the wait; none with the list.
    QWidget* state() { return pane_.state(); }
    SuggestionsSummaryCard& summary() { return summary_; }
    SuggestionList& list() { return list_; }

private:
    Shown wanted() const;
    void refresh();
    // The state shown in place of the list.
    std::unique_ptr<QWidget> make(Shown shown);
    void refreshRows();
    // The rows again in the current sort order.
    void reorder();
    void refreshReview();
    std::vector<SuggestionRow> rowsOf(const std::function<std::int64_t(SuggestionGroup)>& bytesInGroup) const;
    void trigger(int row, SuggestionList::Target target);
    void addAllSafe();

    Services services_;
    QVBoxLayout column_;
    QWidget page_;
    QVBoxLayout pageColumn_;
    QHBoxLayout summaryRow_;
    SuggestionsSummaryCard summary_;
    SuggestionList list_;
    StatePane pane_;
    Shown shown_ = Shown::noSession;
};

} // namespace sorvik
