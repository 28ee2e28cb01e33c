#include "Sorvik/Explorer/HatchPattern.hpp"

#include <QPainter>
#include <QPen>
#include <vector>

namespace sorvik::HatchPattern {

void draw(QPainter& painter, const QRectF& bounds) {
    const double w = bounds.width();
    const double h = bounds.height();
    std::vector<QLineF> lines;
    for (double x = -h; x < w; x += spacing)
        lines.emplace_back(bounds.left() + x, bounds.top() + h, bounds.left() + x + h, bounds.top());
    painter.save();
    painter.setPen(QPen(Qt::white, lineWidth));
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
    painter.restore();
}

} // namespace sorvik::HatchPattern
