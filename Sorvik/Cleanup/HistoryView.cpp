/*
 * Keeps a list, its detail and an empty state in step with the cleanup controller, which holds the
 * operations and their entries. Changes arrive as signals and enter a chain at the depth they
 * need: refresh chooses the page and fills the list model, refreshEntries puts the moved and lost
 * counts into that model, and refreshDetail rebuilds the right side from it. Unless the history is
 * empty, each step ends in the next, so the model is up to date before the detail reads it. The
 * user's pick is kept as an id, not a row, because rows shift when operations are added.
 */
#include "Sorvik/Cleanup/HistoryView.hpp"

#include "Sorvik/Cleanup/CleanupTexts.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Services/Localized.hpp"

#include <QItemSelectionModel>
#include <cstdint>
#include <map>
#include <utility>

namespace sorvik {

// The parts are members and not heap children: they are destroyed before the QWidget base, and
// each takes itself out of its parent's list, so nothing is deleted twice. The body ends by
// filling the view from what the controller holds already; a new read waits for showEvent.
HistoryView::HistoryView(CleanupController& cleanup, std::optional<Uuid> selectedOperation, QWidget* parent)
    : QWidget(parent), cleanup_(cleanup), selectedOperation_(selectedOperation),
      readError_({}, "exclamationmark.triangle", TextStyle::callout, Theme::warning()),
      lostEntries_({}, "exclamationmark.triangle", TextStyle::callout, Theme::warning()),
      prompt_(localized("Select an operation."), TextStyle::body, Theme::secondaryLabel()) {
    setObjectName("screen.history");
    setAccessibleName(localized("History"));

    operations_.setObjectName("historyOperations");
    operations_.setAccessibleName(localized("Cleanup operations"));
    // Comes before the connection to selectionModel() below, because setModel gives the view a new
    // selection model and a connection to the former one would miss the user's picks.
    operations_.setModel(&model_);
    operations_.setItemDelegate(&delegate_);
    operations_.setSelectionMode(QAbstractItemView::SingleSelection);
    operations_.setFixedWidth(listWidth);
    operations_.setFrameShape(QFrame::NoFrame);
    divider_.setFrameShape(QFrame::VLine);
    divider_.setFrameShadow(QFrame::Plain);
    divider_.setFixedWidth(1);
    divider_.setForegroundRole(QPalette::Mid);

    detail_.setObjectName("historyDetail");
    detail_.setAccessibleName(localized("Operation details"));
    for (auto* note : {&readError_, &lostEntries_})
        note->setContentsMargins(CleanupRowDelegate::sideInset, 0, CleanupRowDelegate::sideInset, 0);
    lostEntries_.setObjectName("historyLostEntries");
    prompt_.setAlignment(Qt::AlignCenter);
    detailColumn_.setContentsMargins(0, 20, 0, 0);
    detailColumn_.setSpacing(10);
    detailColumn_.addWidget(&readError_);
    detailColumn_.addWidget(&lostEntries_);
    detailColumn_.addWidget(&detail_, 1);
    detailColumn_.addWidget(&prompt_, 1);
    detailArea_.setLayout(&detailColumn_);

    row_.setContentsMargins(0, 0, 0, 0);
    row_.setSpacing(0);
    row_.addWidget(&operations_);
    row_.addWidget(&divider_);
    row_.addWidget(&detailArea_, 1);
    split_.setLayout(&row_);
    stack_.addWidget(&split_);
    setLayout(&stack_);

    // The selection, not the current row: a list that takes the keyboard makes its first row current
    // without selecting it, and the newest operation stays shown until the user picks one.
    connect(operations_.selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // A selection that became empty is ignored, so the last pick stays in selectedOperation_.
        const auto rows = operations_.selectionModel()->selectedRows();
        if (!rows.isEmpty())
            setSelectedOperation(model_.operations().at(static_cast<std::size_t>(rows.front().row())).id);
    });
    connect(&detail_, &CleanupList::activated, this, &HistoryView::putBack);
    for (const auto signal : {&CleanupController::operationsChanged, &CleanupController::historyErrorChanged})
        connect(&cleanup_, signal, this, &HistoryView::refresh);
    for (const auto signal :
         {&CleanupController::entriesByOperationChanged, &CleanupController::operationsWithRowsLostChanged})
        connect(&cleanup_, signal, this, &HistoryView::refreshEntries);
    connect(&cleanup_, &CleanupController::restoreMessagesChanged, this, &HistoryView::refreshDetail);
    refresh();
}

void HistoryView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    cleanup_.reloadHistory();
}

// A repeated pick costs nothing: the detail is rebuilt only for a different id.
void HistoryView::setSelectedOperation(std::optional<Uuid> id) {
    if (id == selectedOperation_)
        return;
    selectedOperation_ = id;
    refreshDetail();
}

// Relies on the controller listing the newest operation first. An id picked earlier is returned
// even when its operation is no longer listed; refreshDetail then finds no row for it and shows
// the prompt.
std::optional<Uuid> HistoryView::effectiveSelection() const {
    if (selectedOperation_)
        return selectedOperation_;
    const auto& operations = cleanup_.operations();
    if (operations.empty())
        return std::nullopt;
    return operations.front().id;
}

// An error and no operations give the unavailable page, neither gives the plain empty page, and
// operations together with an error keep the split view with the error above the detail, so a
// partial read still shows what was found.
void HistoryView::refresh() {
    const auto& operations = cleanup_.operations();
    const auto& error = cleanup_.historyError();
    if (operations.empty()) {
        // The empty state names what it shows; an unreadable journal is not an empty one.
        empty_ = error ? std::make_unique<EmptyStateView>(localized("Cleanup History Unavailable"), *error,
                                                          "exclamationmark.triangle")
                       : std::make_unique<EmptyStateView>(
                             localized("No Cleanup History"),
                             localized("Every cleanup and dry run is recorded here, with what was moved, "
                                       "skipped or failed."),
                             "clock.arrow.circlepath");
        empty_->setObjectName("historyEmptyState");
        // The stack makes the page a child of this view while empty_ goes on owning it; deleting
        // the page through empty_ also takes it out of the stack.
        stack_.addWidget(empty_.get());
        stack_.setCurrentWidget(empty_.get());
        return;
    }
    // The split view becomes current before the empty page is destroyed, so the stack never has to
    // choose a page by itself.
    stack_.setCurrentWidget(&split_);
    empty_.reset();
    // Equal operations leave the model untouched, so a change of the error alone disturbs neither
    // the rows nor the highlight.
    if (operations != model_.operations()) {
        model_.setOperations(operations);
        // The highlight follows the selection, and only the selection.
        if (const auto row = selectedOperation_ ? model_.rowOf(*selectedOperation_) : std::nullopt) {
            // Keeps the selectionChanged handler above from taking this highlight for a pick by
            // the user.
            const QSignalBlocker quiet(operations_.selectionModel());
            operations_.setCurrentIndex(model_.index(*row));
        }
    }
    readError_.setVisible(error.has_value());
    if (error)
        readError_.label().setText(*error);
    refreshEntries();
}

// An operation missing from the map gets no counts, which is not the same as counts of 0: its
// summary is then made without a moved figure and it has no lost note. One present with an empty
// list does get counts, and lostItems is asked about 0 entries read. The counts reach the model
// before refreshDetail, whose heading and note are made from them.
void HistoryView::refreshEntries() {
    std::map<Uuid, OperationListModel::EntryCounts> counts;
    const auto& entries = cleanup_.entriesByOperation();
    for (const auto& operation : cleanup_.operations())
        if (const auto found = entries.find(operation.id); found != entries.end())
            counts.emplace(operation.id, OperationListModel::EntryCounts{
                                             CleanupTexts::movedItems(found->second),
                                             CleanupTexts::lostItems(
                                                 operation, found->second.size(),
                                                 cleanup_.operationsWithRowsLost().contains(operation.id))});
    model_.setEntryCounts(std::move(counts));
    refreshDetail();
}

// The id is looked up in the model and not in the controller, so the heading and the note describe
// the same operation value that the list shows. The prompt takes the detail's place when that id
// has no row.
void HistoryView::refreshDetail() {
    const auto id = effectiveSelection();
    const auto row = id ? model_.rowOf(*id) : std::nullopt;
    detail_.setVisible(row.has_value());
    prompt_.setVisible(!row.has_value());
    if (!row) {
        lostEntries_.hide();
        detail_.setRows({});
        return;
    }
    const auto& operation = model_.operations().at(static_cast<std::size_t>(*row));
    // The summary is the first row, so 5 entries give 6 rows, and an operation without entries
    // shows its heading alone.
    std::vector<CleanupRow> rows{{CleanupRow::Heading{model_.summary(operation), true}}};
    const auto& entries = cleanup_.entriesByOperation();
    if (const auto found = entries.find(operation.id); found != entries.end()) {
        for (const auto& entry : found->second)
            rows.push_back(
                {CleanupRow::Entry{entry, CleanupMark::of(entry.status),
                                   CleanupTexts::entryMessage(entry, cleanup_.restoreMessages()), true}});
    }
    const auto lost = model_.lostNote(operation);
    lostEntries_.setVisible(lost.has_value());
    if (lost) {
        lostEntries_.label().setText(*lost);
        lostEntries_.setAccessibleName(*lost);
    }
    detail_.setRows(std::move(rows));
}

// The activated row may be the heading or an entry that cannot be put back; both fail the
// condition and nothing happens.
void HistoryView::putBack(int row) {
    if (const auto* entry = std::get_if<CleanupRow::Entry>(&detail_.rows().row(row).value);
        entry && entry->entry.canRestore())
        cleanup_.restore(entry->entry);
}

} // namespace sorvik
