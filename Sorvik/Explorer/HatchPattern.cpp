#include "Sorvik/Explorer/HatchPattern.hpp"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace sorvik::HatchPattern {

namespace {

// Periods per side of the texture: the raster engine fills a row of a tiled texture one texture
// width at a time, so a wide texture takes few steps where one period would take many.
constexpr int periods = 16;

QBrush makeBrush(int scale) {
    const double side = spacing * periods;
    QImage texture(static_cast<int>(side) * scale, static_cast<int>(side) * scale,
                   QImage::Format_ARGB32_Premultiplied);
    texture.fill(Qt::transparent);
    texture.setDevicePixelRatio(scale);
    QPainter painter(&texture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, lineWidth));
    // The lines x + y = 0, 7, … 2 × side reach every pixel of the texture, corners included.
    for (double sum = 0; sum <= 2 * side; sum += spacing)
        painter.drawLine(QPointF(sum - side - 1, side + 1), QPointF(sum + 1, -1));
    painter.end();
    return QBrush(texture);
}

} // namespace

QBrush brush(qreal devicePixelRatio) {
    // Whole pixels per point keep the texture's period exact; the painter scales what remains.
    const int scale = std::max(1, static_cast<int>(std::lround(devicePixelRatio)));
    // Tiles are painted on the pool's threads, so the textures made so far are shared under a lock.
    static std::mutex mutex;
    static std::map<int, QBrush> brushes;
    const std::lock_guard lock(mutex);
    auto found = brushes.find(scale);
    if (found == brushes.end())
        found = brushes.emplace(scale, makeBrush(scale)).first;
    return found->second;
}

void fill(QPainter& painter, const QPainterPath& shape) {
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1;
    painter.fillPath(shape, brush(ratio));
}

} // namespace sorvik::HatchPattern
