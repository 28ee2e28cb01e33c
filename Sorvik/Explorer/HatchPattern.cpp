#include "Sorvik/Explorer/HatchPattern.hpp"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace sorvik::HatchPattern {

QBrush brush(qreal devicePixelRatio) {
    // Whole pixels per point keep the texture's period exact; the painter scales what remains.
    const int scale = std::max(1, static_cast<int>(std::lround(devicePixelRatio)));
    const int side = static_cast<int>(spacing) * scale;
    QImage texture(side, side, QImage::Format_ARGB32_Premultiplied);
    texture.fill(Qt::transparent);
    texture.setDevicePixelRatio(scale);
    QPainter painter(&texture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, lineWidth));
    // The lines x + y = 0, 7 and 14 reach every pixel of one period, corners included.
    for (double sum = 0; sum <= 2 * spacing; sum += spacing)
        painter.drawLine(QPointF(sum - spacing - 1, spacing + 1), QPointF(sum + 1, -1));
    painter.end();
    return QBrush(texture);
}

void fill(QPainter& painter, const QPainterPath& shape) {
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1;
    painter.fillPath(shape, brush(ratio));
}

} // namespace sorvik::HatchPattern
