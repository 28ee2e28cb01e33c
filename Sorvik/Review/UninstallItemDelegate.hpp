// Draws the item cards of the uninstall screen: the checkbox line with the item's name, match and
// safety badges and size, the kind of item, the "Show details" button and, while open, the
// details. Both controls are drawn in place, where `targetRect` says.
#pragma once

#include "Sorvik/Components/RowArtwork.hpp"
#include "Sorvik/Components/RowPainting.hpp"
#include "Sorvik/Review/UninstallItemRow.hpp"

#include <QStyledItemDelegate>
#include <array>

namespace sorvik {

class UninstallItemDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    enum class Target { none, toggle, details };
    static constexpr std::array targets{Target::toggle, Target::details};
    static constexpr std::array controls{Target::toggle, Target::details};
    static constexpr std::array ticks{Target::toggle};
    static constexpr std::array opens{Target::details};

    using QStyledItemDelegate::QStyledItemDelegate;

    int height(const UninstallItemRow& row, int width) const;
    QRect targetRect(const UninstallItemRow& row, const QRect& rect, Target target) const;
    // Where the keyboard's frame goes around the row at `rect`.
    RowPainting::FocusFrame focusFrame(const QModelIndex& index, const QRect& rect) const;
    void setWidth(int width) { width_ = width; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int toggleHeight(const UninstallItemRow& row) const;
    // The details' lines in order, with their fonts and colours.
    int detailsHeight(const UninstallItemRow& row, int width) const;
    void paintDetails(QPainter& painter, const UninstallItemRow& row, const QRect& area,
                      const QPalette& palette) const;

    int width_ = 600;
    RowArtwork artwork_;
};

} // namespace sorvik
