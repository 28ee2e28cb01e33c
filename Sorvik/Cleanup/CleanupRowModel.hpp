// The rows of one cleanup list, given whole whenever the screen's state changes and changed in the
// model only where they differ, so that a view keeps its place and the keyboard's row when one item
// comes or goes. The display text is the row's name (or heading); assistive technologies get a
// sentence with its status, size and message, the high-risk toggle's state, and the identifier role
// names planned items for tests and tools.
#pragma once

#include "Sorvik/Cleanup/CleanupRow.hpp"
#include "Sorvik/Components/DiffingListModel.hpp"

#include <vector>

namespace sorvik {

class CleanupRowModel final : public DiffingListModel<CleanupRow> {
    Q_OBJECT

public:
    // "plannedItem." and the candidate's name for a planned item; empty for other rows.
    static constexpr int identifierRole = Qt::UserRole + 1;
    // What the row's control does, for assistive technologies ("Remove … from review", "Put Back",
    // the high-risk toggle's sentence); empty for rows without one.
    static constexpr int controlRole = Qt::UserRole + 2;

    using DiffingListModel::DiffingListModel;

    void setRows(std::vector<CleanupRow> rows);

    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
};

} // namespace sorvik
