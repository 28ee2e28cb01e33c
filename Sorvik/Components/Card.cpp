#include "Sorvik/Components/Card.hpp"

#include "Sorvik/Components/Theme.hpp"

#include <QPainter>
#include <QPainterPath>

namespace sorvik {

Card::Card(QBoxLayout::Direction direction, int padding, int spacing, QWidget* parent)
    : QWidget(parent), content_(direction) {
    content_.setContentsMargins(padding, padding, padding, padding);
    content_.setSpacing(spacing);
    setLayout(&content_);
}

void Card::paint(QPainter& painter, const QRect& rect, const QPalette& palette) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The 1-point outline lies inside the edge: its centre line is half a point in.
    const QRectF outline = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(outline, cornerRadius, cornerRadius);
    painter.fillPath(shape, Theme::cardBackground().resolved(palette));
    painter.setPen(QPen(Theme::cardBorder().resolved(palette), 1));
    painter.drawPath(shape);
    painter.restore();
}

void Card::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), palette());
}

} // namespace sorvik
