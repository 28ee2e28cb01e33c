#include "Sorvik/Cleanup/OperationListModel.hpp"

#include "Sorvik/Cleanup/CleanupTexts.hpp"
#include "Sorvik/Components/DisplayFormat.hpp"

#include <algorithm>
#include <utility>

namespace sorvik {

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

void OperationListModel::setMovedItems(std::map<Uuid, std::int64_t> counts) {
    if (counts == movedItems_)
        return;
    movedItems_ = std::move(counts);
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {summaryRole, Qt::AccessibleTextRole});
}

QString OperationListModel::summary(const CleanupOperation& operation) const {
    const auto found = movedItems_.find(operation.id);
    return CleanupTexts::operationSummary(
        operation, found == movedItems_.end() ? std::nullopt : std::optional(found->second));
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
    case Qt::AccessibleTextRole:
        return DisplayFormat::date(operation.createdAt) + ", " + summary(operation);
    default:
        return {};
    }
}

} // namespace sorvik
