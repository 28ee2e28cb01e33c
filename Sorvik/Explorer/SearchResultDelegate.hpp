// Draws one search result: the category icon, the name over the full path (truncated in the
// middle), the compact safety badge and the size in a column 80 points wide.
#pragma once

#include "Sorvik/Components/ComponentPixmaps.hpp"

#include <QStyledItemDelegate>

namespace sorvik {

class SearchResultDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int iconSize = 22;
    static constexpr int sizeWidth = 80;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    mutable ComponentPixmaps components_;
};

} // namespace sorvik
