// What the painted lists' delegates draw alike: the centred column rows are laid in, the style's
// push buttons, checkboxes and focus frames drawn in place of widgets, and the pixel ratio to draw
// artwork at.
#pragma once

#include <QRect>
#include <QStyleOptionViewItem>

class QPainter;

namespace sorvik::RowPainting {

// The column of a row `rect`: inset on both sides and no wider than `maximumWidth`.
QRect column(const QRect& rect, int sideInset, int maximumWidth);
qreal pixelRatio(const QStyleOptionViewItem& option);

QSize indicatorSize();
// A push button with the title in the rows' button font.
QSize buttonSize(const QString& title);
void paintButton(QPainter& painter, const QRect& rect, const QString& title,
                 const QStyleOptionViewItem& option);
void paintCheckbox(QPainter& painter, const QRect& rect, bool checked, bool enabled,
                   const QStyleOptionViewItem& option);
// The keyboard's place: a focus frame just outside `around`.
void paintFocus(QPainter& painter, const QRect& around, const QStyleOptionViewItem& option);

} // namespace sorvik::RowPainting
