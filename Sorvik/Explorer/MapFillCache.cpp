#include "Sorvik/Explorer/MapFillCache.hpp"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace sorvik {

namespace {

QBrush texture(QSizeF size, QPointF within, qreal ratio, const QColor& from, const QColor& to,
               qreal opacity) {
    const QSize pixels(static_cast<int>(std::ceil(within.x() + size.width() * ratio)) + 1,
                       static_cast<int>(std::ceil(within.y() + size.height() * ratio)) + 1);
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setOpacity(opacity);
        painter.setTransform(QTransform::fromTranslate(within.x(), within.y()).scale(ratio, ratio));
        QLinearGradient gradient(QPointF(0, 0), QPointF(size.width(), size.height()));
        gradient.setColorAt(0, from);
        gradient.setColorAt(1, to);
        // Every pixel of the texture, the tile's edges included, takes the gradient at its centre.
        painter.fillRect(painter.transform().inverted().mapRect(QRectF(image.rect())), gradient);
    }
    image.setDevicePixelRatio(ratio);
    QBrush brush(image);
    brush.setTransform(QTransform::fromTranslate(-within.x() / ratio, -within.y() / ratio));
    return brush;
}

} // namespace

void MapFillCache::beginFrame() {
    const std::lock_guard lock(mutex_);
    std::erase_if(fills_, [&](const auto& entry) { return entry.second.lastFrame < frame_; });
    ++frame_;
}

std::optional<QBrush> MapFillCache::brush(QSizeF size, QPointF origin, qreal ratio, const QColor& from,
                                          const QColor& to, qreal opacity) {
    // The texture's pixels lie on the device's: only the tile's offset within its first pixel
    // changes what they hold.
    const QPointF corner(std::floor(origin.x()), std::floor(origin.y()));
    const QPointF within = origin - corner;
    const Key key{size.width(), size.height(), within.x(),  within.y(),
                  ratio,        opacity,       from.rgba(), to.rgba()};
    Fill* fill = nullptr;
    {
        const std::lock_guard lock(mutex_);
        fill = &fills_.try_emplace(key, Fill{.firstFrame = frame_, .lastFrame = frame_}).first->second;
        fill->lastFrame = frame_;
        // A fill seen in one frame only, as in a frame at a new size, may never be seen again: it
        // is worked out as before, and kept only when a later frame asks for it.
        if (fill->firstFrame == frame_)
            return std::nullopt;
        if (fill->brush)
            return fill->brush;
    }
    // Made outside the lock so the other threads go on; two slices of one tile may both make it.
    auto made = texture(size, within, ratio, from, to, opacity);
    const std::lock_guard lock(mutex_);
    if (!fill->brush)
        fill->brush = std::move(made);
    return fill->brush;
}

} // namespace sorvik
