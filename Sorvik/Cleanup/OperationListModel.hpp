// The history's operations, newest first, as a list model: the date is the display text, and
// the summary and the state's mark come through roles of their own.
#pragma once

#include "SorvikCore/CleanupOperation.hpp"

#include <QAbstractListModel>
#include <optional>
#include <vector>

namespace sorvik {

class OperationListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    static constexpr int summaryRole = Qt::UserRole + 1;

    using QAbstractListModel::QAbstractListModel;

    const std::vector<CleanupOperation>& operations() const { return operations_; }
    void setOperations(std::vector<CleanupOperation> operations);
    std::optional<int> rowOf(const Uuid& id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<CleanupOperation> operations_;
};

} // namespace sorvik
