// Draws the node table's cells that are more than text: the Name cell with its category icon, the
// state and reason of a folder the scan did not read whole and the in-review mark, the Share bar in the
// category's colour and the Safety badge; the Category, Modified and Items texts in the secondary colour.
// Only visible cells are drawn; a cell narrower than its content elides its text, and the badge
// drops to its symbol and first word, then to its symbol.
#pragma once

#include "Sorvik/Components/ComponentPixmaps.hpp"
#include "Sorvik/Explorer/SymbolPixmapCache.hpp"

#include <QStyledItemDelegate>

namespace sorvik {

class NodeTableDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    // The room at either side of a cell's content.
    static constexpr int sideInset = 6;
    static constexpr int iconSize = 20;
    static constexpr int spacing = 8;
    static constexpr int barHeight = 6;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // The width is what the cell needs to show all of its content.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The narrowest the cell is given before the Name column gives way: a badge's symbol and first
    // word, a text's column minimum.
    int shortestWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // The narrowest the cell is given before the Name column has less than a readable width: a badge's
    // symbol, three characters of the Category and Modified texts and the ellipsis, a short Share
    // bar; the Size and Items figures whole.
    int leastWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // A Name cell with room beside its icon for that many average characters of a name cut short,
    // with its ellipsis.
    static int readableNameWidth(const QStyleOptionViewItem& option, int characters);
    // The narrowest Name cell that shows its name whole, beside what it then shows of its note.
    int wholeNameWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const;

private:
    enum class Badge { whole, shortened, symbol };

    int contentWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // The Name cell with its name whole, and its note whole or with what a note cut short keeps.
    static int nameWidth(const QStyleOptionViewItem& option, const QModelIndex& index, bool wholeNote);
    int badgeWidth(const QStyleOptionViewItem& option, const QModelIndex& index, Badge badge) const;
    void paintName(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintShare(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintSafety(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintText(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                   bool secondary) const;

    mutable ComponentPixmaps components_;
    mutable SymbolPixmapCache symbols_;
};

} // namespace sorvik
