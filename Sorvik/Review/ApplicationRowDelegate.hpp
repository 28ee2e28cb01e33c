// Draws one installed application: its icon, its name and, below, its version or identifier; the
// selected one on a tint of the accent colour.
#pragma once

#include <QStyledItemDelegate>

namespace sorvik {

class ApplicationRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int iconSize = 26;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace sorvik
