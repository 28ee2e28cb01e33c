// The history's operations, newest first, as a list model: the date is the display text, and
// the summary and the state's mark come through roles of their own.
#pragma once

#include "Sorvik/Components/DiffingListModel.hpp"
#include "SorvikCore/CleanupOperation.hpp"

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace sorvik {

class OperationListModel final : public DiffingListModel<CleanupOperation> {
    Q_OBJECT

public:
    static constexpr int summaryRole = Qt::UserRole + 1;

    using DiffingListModel::DiffingListModel;

    const std::vector<CleanupOperation>& operations() const { return rows(); }
    void setOperations(std::vector<CleanupOperation> operations);
    std::optional<int> rowOf(const Uuid& id) const;
    // How many items each operation whose entries were read moved to the Trash; an interrupted
    // operation's summary counts them.
    void setMovedItems(std::map<Uuid, std::int64_t> counts);
    QString summary(const CleanupOperation& operation) const;

    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::map<Uuid, std::int64_t> movedItems_;
};

} // namespace sorvik
