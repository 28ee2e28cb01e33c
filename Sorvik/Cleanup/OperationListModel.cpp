#include "Sorvik/Cleanup/OperationListModel.hpp"

#include "Sorvik/Cleanup/CleanupTexts.hpp"
#include "Sorvik/Components/DisplayFormat.hpp"

#include <algorithm>

namespace sorvik {

void OperationListModel::setOperations(std::vector<CleanupOperation> operations) {
    beginResetModel();
    operations_ = std::move(operations);
    endResetModel();
}

std::optional<int> OperationListModel::rowOf(const Uuid& id) const {
    const auto found = std::ranges::find(operations_, id, &CleanupOperation::id);
    if (found == operations_.end())
        return std::nullopt;
    return static_cast<int>(found - operations_.begin());
}

int OperationListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(operations_.size());
}

QVariant OperationListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto& operation = operations_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return DisplayFormat::date(operation.createdAt);
    case summaryRole:
        return CleanupTexts::operationSummary(operation);
    case Qt::AccessibleTextRole:
        return DisplayFormat::date(operation.createdAt) + ", " + CleanupTexts::operationSummary(operation);
    default:
        return {};
    }
}

} // namespace sorvik
