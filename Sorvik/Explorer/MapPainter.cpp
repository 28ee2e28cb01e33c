#include "Sorvik/Explorer/MapPainter.hpp"

#include "Sorvik/Explorer/MapTileSprites.hpp"

#include <QApplication>
#include <QPainterPath>
#include <QSemaphore>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace sorvik::MapPainter {

namespace {

constexpr int maximumThreads = 8;

// What one thread paints at a time: a tile, or a slice of a large one's rows, through a clip to
// the pixels it may change.
struct Piece {
    std::size_t tile = 0;
    QRect pixels;
};

// The device pixels a rectangle in device coordinates touches, and one to spare on each side.
QRect touchedPixels(const QRectF& device) {
    return {
        QPoint(static_cast<int>(std::floor(device.left())) - 1,
               static_cast<int>(std::floor(device.top())) - 1),
        QPoint(static_cast<int>(std::ceil(device.right())), static_cast<int>(std::ceil(device.bottom())))};
}

// The tiles' pieces, largest first so that no thread is left with a large one at the end. A tile
// changes only the pixels its rectangle touches, and one more on each side where its kept pixels
// are laid; the layout leaves several points between tiles, so no two pieces share a pixel.
std::vector<Piece> piecesOf(const QImage& image, std::span<const PlacedTile> tiles, int threads) {
    const qreal ratio = image.devicePixelRatio();
    // A larger tile is shared out in slices of rows; each slice lays the tile's label and outlines
    // out again, so a tile is not cut finer than the threads need.
    const qint64 largest = qint64{image.width()} * image.height() / (2 * std::max(threads, 1));
    std::vector<Piece> pieces;
    for (std::size_t index = 0; index < tiles.size(); ++index) {
        const auto& rect = tiles[index].rect;
        const auto pixels =
            touchedPixels(QRectF(rect.topLeft() * ratio, rect.size() * ratio)).intersected(image.rect());
        if (pixels.isEmpty())
            continue;
        const auto slices = static_cast<int>(
            std::min<qint64>(qint64{pixels.width()} * pixels.height() / largest + 1, pixels.height()));
        const int rows = (pixels.height() + slices - 1) / slices;
        for (int top = pixels.top(); top <= pixels.bottom(); top += rows)
            pieces.push_back({index, QRect(pixels.left(), top, pixels.width(),
                                           std::min(rows, pixels.bottom() + 1 - top))});
    }
    std::ranges::stable_sort(pieces, std::greater{}, [](const Piece& piece) {
        return qint64{piece.pixels.width()} * piece.pixels.height();
    });
    return pieces;
}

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
// painter on a tile's kept pixels: one that only scales, by a power of two as the map's threads do,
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

// Rows a piece of a tile is about to paint, which the kept tiles take once they are painted.
struct Offer {
    MapTileSprites::Look look;
    QImage* image = nullptr;
    QRect pixels; // the tile's rectangle of device pixels in the image
    QRect rows;   // the piece's part of it
};

void copyRows(QImage& image, const QRect& area, const QImage& sprite, QPoint corner) {
    const auto bytes = static_cast<std::size_t>(area.width()) * sizeof(QRgb);
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::memcpy(reinterpret_cast<QRgb*>(image.scanLine(y)) + area.left(),
                    reinterpret_cast<const QRgb*>(sprite.constScanLine(y - corner.y())) +
                        (area.left() - corner.x()),
                    bytes);
}

// Lays the tile's kept still picture into the part of the painter's image it may change; false where
// the tile is to be painted, and then `offer` says where the kept tiles may take the rows painted.
// The pixels are those the tile left in an earlier frame, which it would paint again but for the odd
// rounding step of a clipped fill or a gradient: it lies at the same offset within a device pixel,
// with every coordinate a whole number of pixels away, over a rectangle of the same one colour, as
// under every tile of the map.
bool drawKept(QPainter& painter, const PlacedTile& placed, const TileView& view,
              const TileView::Context& context, std::optional<Offer>& offer) {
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
    const auto pixels = touchedPixels(QRectF(origin, placed.rect.size() * *ratio));
    const QPoint corner = pixels.topLeft();
    const auto area = pixels.intersected(*writable);
    if (area.isEmpty())
        return true;
    const auto under = uniformColour(image, area);
    if (!under)
        return false;
    const auto* note = view.stateNote(context);
    MapTileSprites::Look look{.tile = *placed.tile,
                              .inner = placed.inner,
                              .size = placed.rect.size(),
                              .within = origin - whole,
                              .ratio = *ratio,
                              .opacity = painter.opacity(),
                              .flags = view.flags(),
                              .appearance = context.appearance,
                              .accent = context.accent.rgba(),
                              .note = note ? *note : QString(),
                              .font = QApplication::font(),
                              .under = *under};
    const auto sprite = context.sprites->sprite(look);
    if (!sprite) {
        offer = Offer{.look = std::move(look), .image = &image, .pixels = pixels, .rows = area};
        return false;
    }
    copyRows(image, area, *sprite, corner);
    return true;
}

} // namespace

QPainterPath roundedShape(const QRectF& rect, double radius, const QRectF& visible) {
    // Past the rows of a corner, a rounded rectangle is a plain one; a cut edge's corners lie
    // outside the visible rows, and the shape keeps room for its corners whole.
    const double margin = 2 * radius + 4;
    const QRectF reaching(QPointF(rect.left(), std::max(rect.top(), visible.top() - margin)),
                          QPointF(rect.right(), std::min(rect.bottom(), visible.bottom() + margin)));
    QPainterPath shape;
    if (reaching.isValid())
        shape.addRoundedRect(reaching, radius, radius);
    return shape;
}

const ThemeColor& background() {
    static const ThemeColor color{QColor::fromHsvF(220.0f / 360, 0.03f, 0.965f),
                                  QColor::fromHsvF(222.0f / 360, 0.12f, 0.13f)};
    return color;
}

void paintBackground(QPainter& painter, const QRectF& bounds, Appearance appearance) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedShape(bounds, cornerRadius, TileView::visibleArea(painter)),
                     background().resolved(appearance));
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
        std::optional<Offer> offer;
        const bool kept = drawKept(painter, placed, view, context, offer);
        painter.save();
        painter.translate(placed.rect.topLeft());
        if (!kept) {
            view.paintStill(painter, context);
            if (offer)
                context.sprites->keep(offer->look, *offer->image, offer->pixels, offer->rows);
        }
        view.paintSpinner(painter, context);
        painter.restore();
    }
}

void paintOnPool(QImage& image, const std::function<void(QPainter&)>& underneath,
                 std::span<const PlacedTile> tiles, std::span<const TileView::Flags> flags,
                 const TileView::Context& context) {
    auto* pool = QThreadPool::globalInstance();
    const int threads = std::clamp(pool->maxThreadCount(), 1, maximumThreads);
    const auto pieces = piecesOf(image, tiles, threads);
    const int rows = (image.height() + threads - 1) / threads;
    const qreal ratio = image.devicePixelRatio();
    // Asked for once, before the threads share the pixels: it copies an image shared with another.
    uchar* const bits = image.bits();
    // The bands underneath are taken first, by whichever threads start first: no tile waits for a
    // thread that starts late.
    std::atomic<int> nextBand = 0;
    std::atomic<int> bandsLeft = threads;
    std::atomic<std::size_t> next = 0;
    QSemaphore done;
    const auto clip = [ratio](QPainter& painter, const QRect& pixels) {
        painter.setClipRect(
            QRectF(pixels.x() / ratio, pixels.y() / ratio, pixels.width() / ratio, pixels.height() / ratio));
    };
    for (int thread = 0; thread < threads; ++thread) {
        pool->reserveThread();
        pool->startOnReservedThread([&] {
            // Every piece paints the whole image's coordinates through a clip to its own pixels, so
            // its pixels, dashes and rounding are exactly those of one painter on the whole image.
            QImage whole(bits, image.width(), image.height(), image.bytesPerLine(), image.format());
            whole.setDevicePixelRatio(ratio);
            {
                QPainter painter(&whole);
                for (int band = nextBand++; band < threads; band = nextBand++) {
                    clip(painter, QRect(0, band * rows, image.width(), rows).intersected(image.rect()));
                    underneath(painter);
                    if (--bandsLeft == 0)
                        bandsLeft.notify_all();
                }
                for (int left = bandsLeft; left > 0; left = bandsLeft)
                    bandsLeft.wait(left);
                for (auto index = next++; index < pieces.size(); index = next++) {
                    clip(painter, pieces[index].pixels);
                    paintTiles(painter, tiles.subspan(pieces[index].tile, 1),
                               flags.subspan(pieces[index].tile, 1), context);
                }
            }
            done.release();
        });
    }
    done.acquire(threads);
}

} // namespace sorvik::MapPainter
