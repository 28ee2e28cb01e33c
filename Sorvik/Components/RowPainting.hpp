// What the painted lists' delegates draw alike: the centred column rows are laid in, the style's
// push buttons, the rows' checkboxes and the keyboard's frame drawn in place of widgets, and the
// pixel ratio to draw artwork at.
#pragma once

#include <QRect>
#include <QStyleOptionViewItem>

class QPainter;

namespace sorvik::RowPainting {

// The column of a row `rect`: inset on both sides and no wider than `maximumWidth`.
QRect column(const QRect& rect, int sideInset, int maximumWidth);
qreal pixelRatio(const QStyleOptionViewItem& option);

// A card as it shows over the canvas: what a row's controls stand out against.
QColor cardColor(const QPalette& palette);

QSize indicatorSize();
// A push button with the title in the rows' button font.
QSize buttonSize(const QString& title);
void paintButton(QPainter& painter, const QRect& rect, const QString& title,
                 const QStyleOptionViewItem& option);
// Drawn here rather than by the style, whose boxes can all but vanish on a dark card: the outline,
// the fill and the check stand out 3:1 from the card, or from the selection on a selected row.
void paintCheckbox(QPainter& painter, const QRect& rect, bool checked, bool enabled,
                   const QStyleOptionViewItem& option);
// The same over any background.
void paintCheckbox(QPainter& painter, const QRect& rect, bool checked, bool enabled, const QPalette& palette,
                   const QColor& background);
// Where the keyboard's row is framed, with the roundness of what it goes around; empty for none.
struct FocusFrame {
    QRect rect;
    qreal radius = 0;
};
// The keyboard's place: a ring over the frame's edge that stands out 3:1 from a card.
void paintFocus(QPainter& painter, const FocusFrame& frame, const QPalette& palette);

} // namespace sorvik::RowPainting
