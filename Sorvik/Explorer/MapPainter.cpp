#include "Sorvik/Explorer/MapPainter.hpp"

#include <QPainterPath>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <cstddef>

namespace sorvik::MapPainter {

const ThemeColor& background() {
    static const ThemeColor color{QColor::fromHsvF(220.0f / 360, 0.03f, 0.965f),
                                  QColor::fromHsvF(222.0f / 360, 0.12f, 0.13f)};
    return color;
}

void paintBackground(QPainter& painter, const QRectF& bounds, Appearance appearance) {
    QPainterPath shape;
    shape.addRoundedRect(bounds, cornerRadius, cornerRadius);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, background().resolved(appearance));
}

void prepareSymbols(std::span<const PlacedTile> tiles, std::span<const TileView::Flags> flags,
                    const TileView::Context& context) {
    for (std::size_t index = 0; index < tiles.size(); ++index) {
        const auto& placed = tiles[index];
        TileView(*placed.tile, placed.inner, placed.rect.size(), flags[index]).prepareSymbols(context);
    }
}

void paintTiles(QPainter& painter, std::span<const PlacedTile> tiles, std::span<const TileView::Flags> flags,
                const TileView::Context& context) {
    for (std::size_t index = 0; index < tiles.size(); ++index) {
        const auto& placed = tiles[index];
        painter.save();
        painter.translate(placed.rect.topLeft());
        TileView(*placed.tile, placed.inner, placed.rect.size(), flags[index]).paint(painter, context);
        painter.restore();
    }
}

void paintOnPool(QImage& image, const std::function<void(QPainter&)>& paint) {
    auto* pool = QThreadPool::globalInstance();
    const auto paintImage = [&] {
        QPainter painter(&image);
        paint(painter);
    };
    if (pool->contains(QThread::currentThread())) {
        paintImage();
        return;
    }
    QSemaphore done;
    pool->reserveThread();
    pool->startOnReservedThread([&] {
        paintImage();
        done.release();
    });
    done.acquire();
}

} // namespace sorvik::MapPainter
