#include "Sorvik/Explorer/MapPainter.hpp"

#include "Sorvik/Explorer/MapTileSprites.hpp"

#include <QApplication>
#include <QPainterPath>
#include <QSemaphore>
#include <QThreadPool>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <optional>

namespace sorvik::MapPainter {

namespace {

// Each band is painted on a thread of its own, at most one a core; a band paints every tile that
// reaches into it, so thin bands would paint the same large tiles many times over.
constexpr int maximumBands = 8;
constexpr int minimumBandHeight = 128;

// The rectangle of whole device pixels the painter may change, in its image; none where the painter
// is not one on a whole image through at most a rectangle of whole pixels.
std::optional<QRect> writableArea(const QPainter& painter, const QImage& image) {
    if (!painter.hasClipping())
        return image.rect();
    const auto clip = painter.deviceTransform().mapRect(painter.clipBoundingRect());
    const QRect pixels(QPoint(qRound(clip.left()), qRound(clip.top())),
                       QPoint(qRound(clip.right()) - 1, qRound(clip.bottom()) - 1));
    if (QRectF(pixels) != clip || painter.clipRegion().rectCount() > 1)
        return std::nullopt;
    return pixels.intersected(image.rect());
}

// The one colour every pixel of `area` holds, if there is one.
std::optional<QRgb> uniformColour(const QImage& image, const QRect& area) {
    const auto* first = reinterpret_cast<const QRgb*>(image.constScanLine(area.top())) + area.left();
    const QRgb colour = first[0];
    if (!std::all_of(first, first + area.width(), [&](QRgb pixel) { return pixel == colour; }))
        return std::nullopt;
    const auto bytes = static_cast<std::size_t>(area.width()) * sizeof(QRgb);
    for (int y = area.top() + 1; y <= area.bottom(); ++y)
        if (std::memcmp(reinterpret_cast<const QRgb*>(image.constScanLine(y)) + area.left(), first, bytes) !=
            0)
            return std::nullopt;
    return colour;
}

// The scale of a painter whose device coordinates lie a whole number of pixels from those of a
// painter on a tile's kept pixels: one that only scales, by a power of two as the map's bands do,
// on a whole image of its own; none for any other.
std::optional<qreal> exactScale(const QPainter& painter, const QImage& image) {
    const auto transform = painter.deviceTransform();
    const qreal ratio = transform.m11();
    int exponent = 0;
    if (!image.isDetached() || image.format() != QImage::Format_ARGB32_Premultiplied ||
        transform.type() > QTransform::TxScale || transform.m22() != ratio || transform.dx() != 0 ||
        transform.dy() != 0 || std::frexp(ratio, &exponent) != 0.5)
        return std::nullopt;
    return ratio;
}

// The tile's pixels over `under`, in a rectangle of whole device pixels at `pixels` of the image,
// painted as the painter would paint them there.
QImage paintSprite(const QPainter& painter, const PlacedTile& placed, const TileView& view,
                   const TileView::Context& context, const QRect& pixels, QRgb under, qreal ratio) {
    QImage made(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    made.fill(under);
    made.setDevicePixelRatio(ratio);
    QPainter tile(&made);
    // The raster engine rounds the edges of a clipped fill a step apart from an unclipped one.
    if (painter.hasClipping())
        tile.setClipRect(QRectF(QPointF(0, 0), QSizeF(made.size()) / ratio));
    tile.setOpacity(painter.opacity());
    tile.translate(placed.rect.x() - pixels.x() / ratio, placed.rect.y() - pixels.y() / ratio);
    view.paint(tile, context);
    return made;
}

void copyRows(QImage& image, const QRect& area, const QImage& sprite, QPoint corner) {
    const auto bytes = static_cast<std::size_t>(area.width()) * sizeof(QRgb);
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::memcpy(reinterpret_cast<QRgb*>(image.scanLine(y)) + area.left(),
                    reinterpret_cast<const QRgb*>(sprite.constScanLine(y - corner.y())) +
                        (area.left() - corner.x()),
                    bytes);
}

// Lays the tile's kept pixels into the part of the painter's image it may change, painting them
// first when the tile looks as in an earlier frame; false where the tile is to be painted as
// before. The pixels are those the painter would leave, but for the odd rounding step of a clipped
// fill or a gradient: the tile lies at the same offset within a device pixel, with every coordinate
// a whole number of pixels away, over a rectangle of the same one colour, as under every tile of
// the map.
bool drawKept(QPainter& painter, const PlacedTile& placed, const TileView& view, TileView::Flags flags,
              const TileView::Context& context) {
    auto* device = painter.device();
    if (!context.sprites || !device || device->devType() != QInternal::Image)
        return false;
    auto& image = *static_cast<QImage*>(device);
    const auto ratio = exactScale(painter, image);
    const auto writable = writableArea(painter, image);
    if (!ratio || !writable)
        return false;
    const auto origin = painter.deviceTransform().map(placed.rect.topLeft());
    const QPointF whole(std::floor(origin.x()), std::floor(origin.y()));
    // A pixel to spare on each side of those the tile's edges reach.
    const QPoint corner = whole.toPoint() - QPoint(1, 1);
    const QRect pixels(
        corner,
        QSize(static_cast<int>(std::ceil(origin.x() - corner.x() + placed.rect.width() * *ratio)) + 1,
              static_cast<int>(std::ceil(origin.y() - corner.y() + placed.rect.height() * *ratio)) + 1));
    const auto area = pixels.intersected(*writable);
    if (area.isEmpty())
        return true;
    const auto under = uniformColour(image, area);
    if (!under)
        return false;
    const auto* note = view.stateNote(context);
    const MapTileSprites::Look look{.tile = *placed.tile,
                                    .inner = placed.inner,
                                    .size = placed.rect.size(),
                                    .within = origin - whole,
                                    .ratio = *ratio,
                                    .opacity = painter.opacity(),
                                    .flags = flags,
                                    .appearance = context.appearance,
                                    .accent = context.accent.rgba(),
                                    .spinnerAngle = view.showsSpinner() ? context.spinnerAngle : 0,
                                    .note = note ? *note : QString(),
                                    .font = QApplication::font(),
                                    .under = *under};
    const auto sprite = context.sprites->sprite(
        look, [&] { return paintSprite(painter, placed, view, context, pixels, *under, *ratio); });
    if (!sprite)
        return false;
    copyRows(image, area, *sprite, corner);
    return true;
}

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
        const TileView view(*placed.tile, placed.inner, placed.rect.size(), flags[index]);
        if (drawKept(painter, placed, view, flags[index], context))
            continue;
        painter.save();
        painter.translate(placed.rect.topLeft());
        view.paint(painter, context);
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
