// Draws the node table's cells that are more than text: the Name cell with its category icon, the
// state and reason of a folder the scan did not read whole and the in-review mark, the Share bar in the
// category's colour and the Safety badge; the Category, Modified and Items texts in the secondary colour.
// Only visible cells are drawn.
#pragma once

#include "Sorvik/Components/ComponentPixmaps.hpp"
#include "Sorvik/Explorer/SymbolPixmapCache.hpp"

#include <QStyledItemDelegate>

namespace sorvik {

class NodeTableDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int iconSize = 20;
    static constexpr int spacing = 8;
    static constexpr int barHeight = 6;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // The width is what the cell needs to show all of its content.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int contentWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintName(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintShare(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintSafety(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintText(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                   bool secondary) const;

    mutable ComponentPixmaps components_;
    mutable SymbolPixmapCache symbols_;
};

} // namespace sorvik
