/*
 * Serves the operations as rows and turns the counts kept beside them into the texts of a row. The
 * two arrive separately, operations through setOperations and counts by id through setEntryCounts,
 * so either can be there without the other. countsOf gives null for an operation without counts,
 * and the text methods then leave out the moved figure and the line about lost entries.
 */
#include "Sorvik/Cleanup/OperationListModel.hpp"

#include "Sorvik/Cleanup/CleanupTexts.hpp"
#include "Sorvik/Components/CountText.hpp"
#include "Sorvik/Components/DisplayFormat.hpp"

#include <algorithm>
#include <set>
#include <utility>

namespace sorvik {

namespace {

// The operations whose rows carry a line about lost entries.
std::set<Uuid> linedRows(const std::map<Uuid, OperationListModel::EntryCounts>& counts) {
    std::set<Uuid> lined;
    for (const auto& [id, count] : counts)
        if (count.lost)
            lined.insert(id);
    return lined;
}

} // namespace

// Identity is the id alone, so an operation whose state or size changed still counts as the same
// one. The counts stay as they are until the next setEntryCounts.
void OperationListModel::setOperations(std::vector<CleanupOperation> operations) {
    replaceRows(std::move(operations), [](const CleanupOperation& operation, const CleanupOperation& other) {
        return operation.id == other.id;
    });
}

std::optional<int> OperationListModel::rowOf(const Uuid& id) const {
    const auto found = std::ranges::find(rows(), id, &CleanupOperation::id);
    if (found == rows().end())
        return std::nullopt;
    return static_cast<int>(found - rows().begin());
}

void OperationListModel::setEntryCounts(std::map<Uuid, EntryCounts> counts) {
    if (counts == counts_)
        return;
    // Compared before counts_ is overwritten. Only the ids matter here: a lost count going from 9
    // to 8 keeps its line and height, while one going from none to 9 adds a line.
    const bool remeasure = linedRows(counts) != linedRows(counts_);
    counts_ = std::move(counts);
    // The counts are kept even without rows, but index(-1) below would name no row to announce.
    if (rowCount() == 0)
        return;
    // A row with a line about lost entries is taller; a view measures its rows again only on a
    // change of the layout.
    if (remeasure) {
        emit layoutAboutToBeChanged();
        emit layoutChanged();
    }
    emit dataChanged(index(0), index(rowCount() - 1), {summaryRole, lostRole, Qt::AccessibleTextRole});
}

const OperationListModel::EntryCounts* OperationListModel::countsOf(const CleanupOperation& operation) const {
    const auto found = counts_.find(operation.id);
    return found == counts_.end() ? nullptr : &found->second;
}

QString OperationListModel::summary(const CleanupOperation& operation) const {
    const auto* counts = countsOf(operation);
    return CleanupTexts::operationSummary(operation, counts ? std::optional(counts->moved) : std::nullopt);
}

std::optional<QString> OperationListModel::lostNote(const CleanupOperation& operation) const {
    const auto* counts = countsOf(operation);
    if (!counts || !counts->lost)
        return std::nullopt;
    return CleanupTexts::lostEntriesNote(operation, *counts->lost);
}

QVariant OperationListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto& operation = row(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return DisplayFormat::date(operation.createdAt);
    case summaryRole:
        return summary(operation);
    case lostRole: {
        const auto* counts = countsOf(operation);
        // An invalid variant stands for no line; the delegate tests for that both when it measures
        // and when it paints.
        return counts && counts->lost ? QVariant(unreadableItemsText(*counts->lost)) : QVariant();
    }
    case Qt::AccessibleTextRole: {
        auto text = DisplayFormat::date(operation.createdAt) + ", " + summary(operation);
        if (const auto note = lostNote(operation))
            text += ". " + *note;
        return text;
    }
    default:
        return {};
    }
}

} // namespace sorvik
