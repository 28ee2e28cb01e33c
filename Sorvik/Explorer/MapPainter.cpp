#include "Sorvik/Explorer/MapPainter.hpp"

#include <QPainterPath>
#include <QSemaphore>
#include <QThreadPool>
#include <algorithm>
#include <cstddef>

namespace sorvik::MapPainter {

namespace {

// Each band is painted on a thread of its own; a band paints every tile that reaches into it, so
// thin bands would paint the same large tiles many times over.
constexpr int maximumBands = 4;
constexpr int minimumBandHeight = 128;

} // namespace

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
    // Borders and antialiasing reach a little past a tile's rectangle.
    const auto visible = TileView::visibleArea(painter).adjusted(-2, -2, 2, 2);
    for (std::size_t index = 0; index < tiles.size(); ++index) {
        const auto& placed = tiles[index];
        if (!placed.rect.intersects(visible))
            continue;
        painter.save();
        painter.translate(placed.rect.topLeft());
        TileView(*placed.tile, placed.inner, placed.rect.size(), flags[index]).paint(painter, context);
        painter.restore();
    }
}

void paintOnPool(QImage& image, const std::function<void(QPainter&)>& paint) {
    auto* pool = QThreadPool::globalInstance();
    const int bands =
        std::clamp(image.height() / minimumBandHeight, 1, std::min(maximumBands, pool->maxThreadCount()));
    const int rows = (image.height() + bands - 1) / bands;
    const qreal ratio = image.devicePixelRatio();
    // Asked for once, before the bands share the pixels: it copies an image shared with another.
    uchar* const bits = image.bits();
    QSemaphore done;
    for (int band = 0; band < bands; ++band) {
        pool->reserveThread();
        pool->startOnReservedThread([&, band] {
            // Each band paints the whole image's coordinates through a clip to its own rows, so its
            // pixels, dashes and rounding are exactly those of one painter on the whole image.
            QImage whole(bits, image.width(), image.height(), image.bytesPerLine(), image.format());
            whole.setDevicePixelRatio(ratio);
            {
                QPainter painter(&whole);
                const int top = band * rows;
                const int bottom = std::min(top + rows, image.height());
                painter.setClipRect(QRectF(0, top / ratio, image.width() / ratio, (bottom - top) / ratio));
                paint(painter);
            }
            done.release();
        });
    }
    done.acquire(bands);
}

} // namespace sorvik::MapPainter
