// Whether the list's Name column keeps names readable however narrow the window: it has room for a
// readable name, or shows each of its names whole where they are all shorter.
#pragma once

#include "Sorvik/Explorer/NodeTableDelegate.hpp"
#include "Sorvik/Explorer/NodeTableModel.hpp"
#include "Sorvik/Explorer/NodeTableView.hpp"

#include <QHeaderView>
#include <QStyleOptionViewItem>
#include <algorithm>

namespace sorvik::testing {

inline QStyleOptionViewItem tableOption(const NodeTableView& table) {
    QStyleOptionViewItem option;
    option.initFrom(&table);
    option.font = table.font();
    option.fontMetrics = table.fontMetrics();
    return option;
}

// As the row draws it: beside its icon, the name cut in its middle where it is longer than its room,
// less the review mark's and what a note beside it keeps, its first three characters and the
// ellipsis at least.
inline QString shownName(const NodeTableView& table, int row, int width) {
    using Delegate = NodeTableDelegate;
    const auto& metrics = table.fontMetrics();
    const auto index = table.model()->index(row, NodeTableModel::name);
    const auto name = index.data().toString();
    int room = width - 2 * Delegate::sideInset - Delegate::iconSize - Delegate::spacing;
    if (index.data(NodeTableModel::inReviewRole).toBool())
        room -= Delegate::spacing + metrics.height();
    if (const auto note = index.data(NodeTableModel::stateNoteRole).toString(); !note.isEmpty()) {
        // A pixel each for the rounding of the advances.
        const int least = Delegate::spacing + metrics.horizontalAdvance(note.left(3) + QChar(0x2026)) + 1;
        room -= std::min(Delegate::spacing + metrics.horizontalAdvance(note),
                         std::max(room - metrics.horizontalAdvance(name) - 1, least));
    }
    return metrics.elidedText(name, Qt::ElideMiddle, room);
}

inline bool keepsNamesReadable(const NodeTableView& table) {
    const int width = table.horizontalHeader()->sectionSize(NodeTableModel::name);
    if (width >= NodeTableDelegate::readableNameWidth(tableOption(table), NodeTableView::readableCharacters))
        return true;
    for (int row = 0; row < table.model()->rowCount(); ++row)
        if (shownName(table, row, width) != table.model()->index(row, NodeTableModel::name).data().toString())
            return false;
    return true;
}

} // namespace sorvik::testing
