// The width the list's Name column keeps however narrow the window: room for a readable name, or
// for its widest name when that is shorter.
#pragma once

#include "Sorvik/Explorer/NodeTableDelegate.hpp"
#include "Sorvik/Explorer/NodeTableView.hpp"

#include <QStyleOptionViewItem>
#include <algorithm>

namespace sorvik::testing {

inline int readableNameWidth(const NodeTableView& table) {
    QStyleOptionViewItem option;
    option.initFrom(&table);
    option.font = table.font();
    option.fontMetrics = table.fontMetrics();
    int widest = 0;
    for (int row = 0; row < table.model()->rowCount(); ++row)
        widest =
            std::max(widest, table.itemDelegate()->sizeHint(option, table.model()->index(row, 0)).width());
    return std::min(widest, NodeTableDelegate::readableNameWidth(option, NodeTableView::readableCharacters));
}

} // namespace sorvik::testing
