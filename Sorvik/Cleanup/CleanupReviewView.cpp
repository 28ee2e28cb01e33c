/*
 * Shows one of four states in a pane and swaps the widget when the controller's report, requests
 * or plan call for another. The choice is made in wanted, the widget in make, and refresh compares
 * the choice with what is on show. Changes of the suggestions take a path of their own, since they
 * matter to the empty state alone.
 */
#include "Sorvik/Cleanup/CleanupReviewView.hpp"

#include "Sorvik/Services/Localized.hpp"

#include <QProgressBar>

namespace sorvik {

CleanupReviewView::CleanupReviewView(CleanupController& cleanup, const SuggestionsController& suggestions,
                                     AppActions& actions, std::shared_ptr<WorkspaceActions> workspace,
                                     LinkController& links, QWidget* parent)
    : QWidget(parent), cleanup_(cleanup), suggestions_(suggestions), actions_(actions),
      workspace_(std::move(workspace)), links_(links) {
    setObjectName("screen.review");
    setAccessibleName(localized("Review"));
    column_.setContentsMargins(0, 0, 0, 0);
    column_.addLayout(&pane_);
    setLayout(&column_);
    for (const auto signal : {&CleanupController::lastReportChanged, &CleanupController::requestsChanged,
                              &CleanupController::planChanged})
        connect(&cleanup_, signal, this, &CleanupReviewView::refresh);
    for (const auto signal :
         {&SuggestionsController::candidatesChanged, &SuggestionsController::duplicateCandidatesChanged})
        connect(&suggestions_, signal, this, &CleanupReviewView::refreshEmptyState);
    // Fills the pane before any signal has come.
    refresh();
}

// The plan may be rebuilt while another state is on show; whether the pane changes is left to the
// controller's signals.
void CleanupReviewView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    cleanup_.rebuildPlan();
}

bool CleanupReviewView::hasSuggestions() const {
    return !suggestions_.candidates().empty() || !suggestions_.duplicateCandidates().empty();
}

// The order is the priority. A report wins over requests that are still there, so the result stays
// until it is cleared; without requests the screen is empty even if a plan exists.
CleanupReviewView::Shown CleanupReviewView::wanted() const {
    if (cleanup_.lastReport())
        return Shown::result;
    if (cleanup_.requests().empty())
        return Shown::empty;
    if (cleanup_.plan())
        return Shown::review;
    return Shown::waiting;
}

void CleanupReviewView::refresh() {
    const auto next = wanted();
    // The same state keeps its widget, and with it scroll position and focus; the widget has to
    // follow the controller's changes itself. The pane is asked as well because shown_ starts as
    // waiting before any widget exists, and a first choice of waiting would otherwise build
    // nothing.
    if (next == shown_ && pane_.state())
        return;
    shown_ = next;
    pane_.setState(make(next));
}

// Rebuilds when the offer itself changes: going from no candidates to one adds the button, going
// from one to five leaves the widget alone.
void CleanupReviewView::refreshEmptyState() {
    if (shown_ == Shown::empty && hasSuggestions() != offersSuggestions_)
        pane_.setState(make(Shown::empty));
}

// The caller receives ownership. Making the empty state also records whether it offers the
// suggestions.
std::unique_ptr<QWidget> CleanupReviewView::make(Shown shown) {
    switch (shown) {
    case Shown::result:
        return std::make_unique<CleanupResultView>(cleanup_, actions_, workspace_, links_);
    case Shown::empty: {
        // Has to be set before the widget is built, which reads it, and is what refreshEmptyState
        // later compares with.
        offersSuggestions_ = hasSuggestions();
        const auto title = localized("Nothing to Review");
        const auto message =
            localized("Add items from Suggestions or the Explorer. You will see exactly what would "
                      "happen before anything is moved.");
        // The queued call is bound to this view, so it is dropped if the view is destroyed before
        // it runs.
        auto empty = offersSuggestions_
                         ? std::make_unique<EmptyStateView>(
                               title, message, "checklist", localized("Open Suggestions"),
                               [this] {
                                   // After the click: the section change
                                   // replaces this screen.
                                   QMetaObject::invokeMethod(
                                       this, [this] { actions_.setSection(AppSection::suggestions); },
                                       Qt::QueuedConnection);
                               })
                         : std::make_unique<EmptyStateView>(title, message, "checklist");
        empty->setObjectName("reviewEmptyState");
        return empty;
    }
    case Shown::review:
        return std::make_unique<ReviewContent>(cleanup_);
    case Shown::waiting:
        break;
    }
    // Requests without a plan, a state the controller does not leave behind.
    auto spinner = std::make_unique<QProgressBar>();
    // Equal limits of zero make Qt show a busy indicator instead of a percentage.
    spinner->setRange(0, 0);
    spinner->setMaximumWidth(160);
    return spinner;
}

} // namespace sorvik
