// The review section: the result of the last real run while the controller holds it, else the
// empty state (with a way to the suggestions when there are any), else the review of the plan.
// Rebuilds the plan each time it comes into view, so that it reflects the disk at that moment.
#pragma once

#include "Sorvik/Cleanup/CleanupResultView.hpp"
#include "Sorvik/Cleanup/ReviewContent.hpp"
#include "Sorvik/Components/EmptyStateView.hpp"
#include "Sorvik/Components/StatePane.hpp"
#include "Sorvik/Controllers/CleanupController.hpp"
#include "Sorvik/Controllers/SuggestionsController.hpp"
#include "Sorvik/Services/AppActions.hpp"
#include "Sorvik/Services/LinkController.hpp"
#include "Sorvik/Services/WorkspaceActions.hpp"

#include <QVBoxLayout>
#include <memory>

namespace sorvik {

class CleanupReviewView final : public QWidget {
    Q_OBJECT

public:
    enum class Shown { result, empty, review, waiting };

    CleanupReviewView(CleanupController& cleanup, const SuggestionsController& suggestions,
                      AppActions& actions, std::shared_ptr<WorkspaceActions> workspace, LinkController& links,
                      QWidget* parent = nullptr);

    Shown shown() const { return shown_; }
    // Each present only while shown.
    CleanupResultView* result() { return pane_.stateAs<CleanupResultView>(); }
    EmptyStateView* emptyState() { return pane_.stateAs<EmptyStateView>(); }
    ReviewContent* review() { return pane_.stateAs<ReviewContent>(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    Shown wanted() const;
    bool hasSuggestions() const;
    void refresh();
    void refreshEmptyState();
    std::unique_ptr<QWidget> make(Shown shown);

    CleanupController& cleanup_;
    const SuggestionsController& suggestions_;
    AppActions& actions_;
    std::shared_ptr<WorkspaceActions> workspace_;
    LinkController& links_;
    QVBoxLayout column_;
    Shown shown_ = Shown::waiting;
    // Whether the empty state on show offers the suggestions.
    bool offersSuggestions_ = false;
    StatePane pane_;
};

} // namespace sorvik
