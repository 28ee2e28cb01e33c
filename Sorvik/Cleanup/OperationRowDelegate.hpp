// Draws one operation of the history list: the state's symbol and the date, the summary below,
// and below that, in the warning colour, how many of its items lost their entries, if any did.
#pragma once

#include <QStyledItemDelegate>

namespace sorvik {

class OperationRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace sorvik
