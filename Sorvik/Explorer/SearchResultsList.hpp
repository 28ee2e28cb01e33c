// What the explorer shows while a search text is entered: the results, largest on disk first, or
// the no-results notice for the text. Picking a result ends the search and reveals the node in its
// folder with the inspector open.
#pragma once

#include "Sorvik/Components/EmptyStateView.hpp"
#include "Sorvik/Explorer/ExplorerContext.hpp"
#include "Sorvik/Explorer/SearchResultDelegate.hpp"
#include "Sorvik/Explorer/SearchResultsModel.hpp"

#include <QListView>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

namespace sorvik {

class SearchResultsList : public QWidget {
    Q_OBJECT

public:
    explicit SearchResultsList(const ExplorerContext& context, QWidget* parent = nullptr);

    QListView& list() { return list_; }
    SearchResultsModel& results() { return model_; }
    // Shown instead of the list while there are no results.
    EmptyStateView* noResults() { return noResults_.get(); }
    // Clears the search and reveals the result in the explorer.
    void pick(int row);

private:
    void follow();

    ExplorerContext context_;
    QVBoxLayout column_;
    SearchResultsModel model_;
    SearchResultDelegate delegate_;
    QListView list_;
    std::unique_ptr<EmptyStateView> noResults_;
};

} // namespace sorvik
