/*
 * Shows either a list of search results or a notice that there are none, and keeps it in step with
 * two signals of the explorer controller. The constructor and both signals lead to one refresh,
 * which reads the results and the text from the controller again. A click or activation goes the
 * other way: it clears the search text and asks the context's actions to reveal the node.
 */
#include "Sorvik/Explorer/SearchResultsList.hpp"

#include "Sorvik/Services/Localized.hpp"

namespace sorvik {

SearchResultsList::SearchResultsList(const ExplorerContext& context, QWidget* parent)
    : QWidget(parent), context_(context),
      model_([this](const FileNode& node) { return context_.stateNote(node); }) {
    setObjectName("explorerSearchResults");
    column_.setContentsMargins(0, 0, 0, 0);
    list_.setObjectName("explorerSearchResultsList");
    list_.setAccessibleName(localized("Search results"));
    list_.setModel(&model_);
    list_.setItemDelegate(&delegate_);
    list_.setUniformItemSizes(true);
    list_.setFrameShape(QFrame::NoFrame);
    list_.setSelectionMode(QAbstractItemView::SingleSelection);
    list_.setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_.setMouseTracking(true);
    // A result is picked by a click, as a button is pressed, or by Return.
    connect(&list_, &QListView::clicked, this, [this](const QModelIndex& index) { pick(index.row()); });
    connect(&list_, &QListView::activated, this, [this](const QModelIndex& index) { pick(index.row()); });
    column_.addWidget(&list_);
    setLayout(&column_);
    connect(&context_.explorer, &ExplorerController::searchResultsChanged, this, &SearchResultsList::follow);
    connect(&context_.explorer, &ExplorerController::searchTextChanged, this, &SearchResultsList::follow);
    follow();
}

void SearchResultsList::follow() {
    const auto& results = context_.explorer.searchResults();
    // Equal results leave the rows untouched, but the notice below is still rebuilt, because it
    // quotes the text.
    if (model_.results() != results)
        model_.setResults(results);
    list_.setVisible(!results.empty());
    if (!results.empty()) {
        noResults_.reset();
        return;
    }
    noResults_ = std::make_unique<EmptyStateView>(
        localized("No Results for “%@”", {context_.explorer.searchText().toStdString()}),
        localized("Check the spelling or try a new search."), "magnifyingglass");
    noResults_->setObjectName("explorerNoResults");
    column_.addWidget(noResults_.get());
}

void SearchResultsList::pick(int row) {
    if (row < 0 || row >= model_.rowCount())
        return;
    // Taken by value before the text is cleared, since clearing it can lead back to follow() and
    // replace the rows.
    const auto id = model_.results()[static_cast<std::size_t>(row)].id;
    context_.explorer.setSearchText({});
    context_.actions.revealInExplorer(id, AppSection::explorer);
}

} // namespace sorvik
