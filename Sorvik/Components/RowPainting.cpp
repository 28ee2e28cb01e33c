/*
 * Draws controls straight onto a painter for rows that hold no widgets, taking colours from the
 * option's or caller's palette. Sizes and painting are separate calls: a caller measures with
 * buttonSize() or indicatorSize(), places the rectangle and passes it to the matching paint
 * function. The checkbox and focus ring choose their colours by contrast with the background, and
 * the functions that change the painter's state save and restore it.
 */
#include "Sorvik/Components/RowPainting.hpp"

#include "Sorvik/Components/Contrast.hpp"
#include "Sorvik/Components/RowFonts.hpp"
#include "Sorvik/Components/Theme.hpp"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace sorvik::RowPainting {

namespace {

constexpr qreal checkboxRadius = 3;
constexpr int focusWidth = 2;

} // namespace

QRect column(const QRect& rect, int sideInset, int maximumWidth) {
    // With an inset of 20 and a maximum of 500, a row 600 wide gives 560, cut to 500; one 130 wide
    // gives 90, raised to 120. The maximum must be at least 120, as std::clamp is undefined when
    // its bounds are reversed.
    const int width = std::clamp(rect.width() - 2 * sideInset, 120, maximumWidth);
    return {rect.left() + sideInset, rect.top(), width, rect.height()};
}

qreal pixelRatio(const QStyleOptionViewItem& option) {
    // An option without a widget counts as an unscaled screen.
    return option.widget ? option.widget->devicePixelRatioF() : 1;
}

QColor cardColor(const QPalette& palette) {
    return Contrast::over(Theme::cardBackground().resolved(palette),
                          Theme::canvasBackground().resolved(palette));
}

QSize indicatorSize() {
    const auto* style = QApplication::style();
    return {style->pixelMetric(QStyle::PM_IndicatorWidth), style->pixelMetric(QStyle::PM_IndicatorHeight)};
}

// Measures with the same font paintButton() draws with, so the title fits the size returned; a
// mnemonic's "&" adds no width.
QSize buttonSize(const QString& title) {
    QStyleOptionButton option;
    option.text = title;
    option.fontMetrics = QFontMetrics(RowFonts::shared().button);
    return QApplication::style()->sizeFromContents(QStyle::CT_PushButton, &option,
                                                   option.fontMetrics.size(Qt::TextShowMnemonic, title));
}

void paintButton(QPainter& painter, const QRect& rect, const QString& title,
                 const QStyleOptionViewItem& option) {
    QStyleOptionButton push;
    push.rect = rect;
    push.text = title;
    push.state = QStyle::State_Enabled | QStyle::State_Raised;
    push.palette = option.palette;
    push.fontMetrics = QFontMetrics(RowFonts::shared().button);
    painter.save();
    // The style draws the title in the painter's font; the option's metrics only serve its
    // measuring.
    painter.setFont(RowFonts::shared().button);
    QApplication::style()->drawControl(QStyle::CE_PushButton, &push, &painter, option.widget);
    painter.restore();
}

void paintCheckbox(QPainter& painter, const QRect& rect, bool checked, bool enabled,
                   const QStyleOptionViewItem& option) {
    const auto& palette = option.palette;
    // A selected row is filled with the highlight, so the box has to stand out from that and not
    // from the card.
    paintCheckbox(painter, rect, checked, enabled, palette,
                  option.state & QStyle::State_Selected ? palette.color(QPalette::Highlight)
                                                        : cardColor(palette));
}

void paintCheckbox(QPainter& painter, const QRect& rect, bool checked, bool enabled, const QPalette& palette,
                   const QColor& background) {
    // Inactive boxes may recede: they take no input.
    const auto faint = Contrast::over(Theme::tertiaryLabel().resolved(palette), background);
    // The box is a square at the rectangle's top left: 20 by 16 gives a side of 16.
    const qreal side = std::min(rect.width(), rect.height());
    const QRectF box(QPointF(rect.left(), rect.top()), QSizeF(side, side));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (!checked) {
        const auto outline =
            enabled ? Contrast::firstReaching(3, background, {Theme::secondaryLabel().resolved(palette)})
                    : faint;
        painter.setPen(QPen(outline, 1));
        painter.setBrush(Qt::NoBrush);
        // Half a pixel inwards, the 1 wide outline stays wholly inside the box.
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), checkboxRadius, checkboxRadius);
    } else {
        // The highlight is the first choice and the text colour the fallback, for a highlight too
        // close to the background.
        const auto fill = enabled
                              ? Contrast::firstReaching(3, background,
                                                        {palette.color(QPalette::Active, QPalette::Highlight),
                                                         palette.color(QPalette::WindowText)})
                              : faint;
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(box, checkboxRadius, checkboxRadius);
        // The mark lies on the fill, so its contrast is measured against the fill; a disabled mark
        // takes the background's colour and looks cut out.
        const auto mark = enabled
                              ? Contrast::firstReaching(4.5, fill, {palette.color(QPalette::HighlightedText)})
                              : background;
        painter.setPen(QPen(mark, std::max(1.5, side / 8), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF corner = box.topLeft();
        // The points are fractions of the side, so the mark scales with the box: at 16 it turns at
        // about (6.9, 11.2).
        painter.drawPolyline(QPolygonF{corner + QPointF(0.25, 0.52) * side,
                                       corner + QPointF(0.43, 0.7) * side,
                                       corner + QPointF(0.76, 0.31) * side});
    }
    painter.restore();
}

void paintFocus(QPainter& painter, const FocusFrame& frame, const QPalette& palette) {
    const auto ring = Contrast::firstReaching(
        3, cardColor(palette),
        {palette.color(QPalette::Active, QPalette::Highlight), palette.color(QPalette::WindowText)});
    // Moved in by half its width, the ring stays within the frame's rectangle. The radius shrinks
    // alike, 8 to 7, so the ring's outer edge keeps the roundness asked for.
    const qreal inset = focusWidth / 2.0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ring, focusWidth));
    painter.setBrush(Qt::NoBrush);
    const qreal radius = std::max(0.0, frame.radius - inset);
    painter.drawRoundedRect(QRectF(frame.rect).adjusted(inset, inset, -inset, -inset), radius, radius);
    painter.restore();
}

} // namespace sorvik::RowPainting
