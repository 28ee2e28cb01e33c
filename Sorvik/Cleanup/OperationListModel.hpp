// The history's operations, newest first, as a list model: the date is the display text, and
// the summary, the count of items whose entries were lost and the state's mark come through roles
// of their own.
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
    // "9 items could not be read", for an operation whose entries were lost; nothing otherwise.
    static constexpr int lostRole = Qt::UserRole + 2;

    // What the entries read of an operation tell: how many of its items they show moved to the
    // Trash, and how many items lost their entries with a damaged database.
    struct EntryCounts {
        std::int64_t moved = 0;
        std::optional<std::int64_t> lost;

        friend bool operator==(const EntryCounts&, const EntryCounts&) = default;
    };

    using DiffingListModel::DiffingListModel;

    const std::vector<CleanupOperation>& operations() const { return rows(); }
    void setOperations(std::vector<CleanupOperation> operations);
    std::optional<int> rowOf(const Uuid& id) const;
    // Of each operation whose entries were read; an interrupted or cancelled operation's summary
    // counts the moved ones.
    void setEntryCounts(std::map<Uuid, EntryCounts> counts);
    QString summary(const CleanupOperation& operation) const;
    // What became of the items whose entries were lost; none when none were.
    std::optional<QString> lostNote(const CleanupOperation& operation) const;

    QVariant data(const QModelIndex& index, int role) const override;

private:
    const EntryCounts* countsOf(const CleanupOperation& operation) const;

    std::map<Uuid, EntryCounts> counts_;
};

} // namespace sorvik
