#include "Sorvik/Explorer/MapFillCache.hpp"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>
#include <iterator>

namespace sorvik {

void MapFillCache::beginFrame() {
    for (auto entry = fills_.begin(); entry != fills_.end();) {
        if (!entry->second.used) {
            entry = fills_.erase(entry);
            continue;
        }
        entry->second.used = false;
        ++entry;
    }
}

std::optional<QBrush> MapFillCache::brush(QSizeF size, QPointF origin, qreal ratio, const QColor& from,
                                          const QColor& to, qreal opacity) {
    // The texture's pixels lie on the device's: only the tile's offset within its first pixel
    // changes what they hold.
    const QPointF corner(std::floor(origin.x()), std::floor(origin.y()));
    const QPointF within = origin - corner;
    const Key key{size.width(), size.height(), within.x(),  within.y(),
                  ratio,        opacity,       from.rgba(), to.rgba()};
    auto found = fills_.find(key);
    if (found == fills_.end()) {
        // A fill seen once, as in a frame at a new size, may never be seen again: it is worked out
        // as before, and kept only when a second frame asks for it.
        fills_.emplace(key, Fill{});
        return std::nullopt;
    }
    found->second.used = true;
    if (found->second.brush)
        return found->second.brush;
    const QSize pixels(static_cast<int>(std::ceil(within.x() + size.width() * ratio)) + 1,
                       static_cast<int>(std::ceil(within.y() + size.height() * ratio)) + 1);
    QImage texture(pixels, QImage::Format_ARGB32_Premultiplied);
    texture.fill(Qt::transparent);
    {
        QPainter painter(&texture);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setOpacity(opacity);
        painter.setTransform(QTransform::fromTranslate(within.x(), within.y()).scale(ratio, ratio));
        QLinearGradient gradient(QPointF(0, 0), QPointF(size.width(), size.height()));
        gradient.setColorAt(0, from);
        gradient.setColorAt(1, to);
        // Every pixel of the texture, the tile's edges included, takes the gradient at its centre.
        painter.fillRect(painter.transform().inverted().mapRect(QRectF(texture.rect())), gradient);
    }
    texture.setDevicePixelRatio(ratio);
    QBrush brush(texture);
    brush.setTransform(QTransform::fromTranslate(-within.x() / ratio, -within.y() / ratio));
    found->second.brush = brush;
    return brush;
}

} // namespace sorvik
