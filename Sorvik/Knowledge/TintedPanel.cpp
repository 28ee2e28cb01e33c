/*
 * Lays out what callers add to content() in one padded column and fills a rounded rectangle behind
 * it, which works because Qt paints a parent before its children.
 */
#include "Sorvik/Knowledge/TintedPanel.hpp"

#include <QPainter>
#include <QPainterPath>

namespace sorvik {

TintedPanel::TintedPanel(ThemeColor tint, double opacity, int padding, int spacing, QWidget* parent)
    : QWidget(parent), tint_(std::move(tint)), opacity_(opacity) {
    content_.setContentsMargins(padding, padding, padding, padding);
    content_.setSpacing(spacing);
    setLayout(&content_);
}

void TintedPanel::paintEvent(QPaintEvent*) {
    QColor fill = tint_.resolved(palette());
    // The opacity multiplies the tint's own alpha, so a tint at 0.1 with opacity 0.5 is filled at
    // 0.05.
    fill.setAlphaF(static_cast<float>(fill.alphaF() * opacity_));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(shape, fill);
}

} // namespace sorvik
