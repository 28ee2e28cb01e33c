// The rows of one cleanup list, given whole whenever the screen's state changes and changed in the
// model only where they differ, so that a view keeps its place and the keyboard's row when one item
// comes or goes. The display text is the row's name (or heading); assistive technologies get a
// sentence with its status, size and message, and the identifier role names planned items for tests
// and tools.
#pragma once

#include "Sorvik/Cleanup/CleanupRow.hpp"

#include <QAbstractListModel>
#include <vector>

namespace sorvik {

class CleanupRowModel final : public QAbstractListModel {
    Q_OBJECT

public:
    // "plannedItem." and the candidate's name for a planned item; empty for other rows.
    static constexpr int identifierRole = Qt::UserRole + 1;
    // What the row's control does, for assistive technologies ("Remove … from review", "Put Back",
    // the high-risk toggle's sentence); empty for rows without one.
    static constexpr int controlRole = Qt::UserRole + 2;

    using QAbstractListModel::QAbstractListModel;

    const std::vector<CleanupRow>& rows() const { return rows_; }
    const CleanupRow& row(int index) const { return rows_.at(static_cast<std::size_t>(index)); }
    // Removes and inserts the span between the rows that stay at the head and at the tail, and
    // reports the rows there that show the same item with new content as changed.
    void setRows(std::vector<CleanupRow> rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<CleanupRow> rows_;
};

} // namespace sorvik
