#include "Sorvik/Cleanup/OperationListModel.hpp"

#include "Sorvik/Cleanup/CleanupTexts.hpp"
#include "Sorvik/Components/DisplayFormat.hpp"

#include <algorithm>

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

QVariant OperationListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto& operation = row(index.row());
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
