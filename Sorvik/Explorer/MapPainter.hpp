// Paints the storage map's picture: the rounded background and every placed tile, each drawn by
// its TileView with the flags the map decides. The map's widget paints through it, and so does
// anything that needs the picture without the widget.
#pragma once

#include "Sorvik/Components/ThemeColor.hpp"
#include "Sorvik/Explorer/PlacedTile.hpp"
#include "Sorvik/Explorer/TileView.hpp"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <functional>
#include <span>

namespace sorvik::MapPainter {

inline constexpr double cornerRadius = 12;

// A rectangle with corners of `radius`, as far as it reaches into `visible`: the raster engine
// works a filled shape out whole even where a clip shows a slice of it. The rows left out lie
// beyond the corners' reach, so every pixel shown is as the whole shape's fill leaves it; a dashed
// outline would not be, its dashes counted from the shape's start.
QPainterPath roundedShape(const QRectF& rect, double radius, const QRectF& visible);

// The map's opaque background colour.
const ThemeColor& background();

// Fills the rounded background. Tiles need no clip: 6.5 points in from the edge, with corners of at
// most 10, none of them reaches past the background's corners.
void paintBackground(QPainter& painter, const QRectF& bounds, Appearance appearance);

// Fetches the symbols the tiles will draw into the context's cache, on the calling thread: the
// icon theme is read on the main thread only, and painting on the pool reads the cache alone.
void prepareSymbols(std::span<const PlacedTile> tiles, std::span<const TileView::Flags> flags,
                    const TileView::Context& context);

// Paints the tiles with their flags, given in the same order. A tile that looks as in an earlier
// frame of the context's kept tiles is copied from the pixels it left there, where they are those it
// would paint but for the odd rounding step, and its spinner drawn over them; elsewhere, as at a
// fractional pixel ratio, it is painted anew.
void paintTiles(QPainter& painter, std::span<const PlacedTile> tiles, std::span<const TileView::Flags> flags,
                const TileView::Context& context);

// Paints the map's picture on threads of Qt's global thread pool and returns when all are done:
// first `underneath`, once for each horizontal band of `image` with a painter clipped to that band,
// then the tiles as paintTiles does. The caller waits, so `underneath` and the context may read
// what the caller holds; both must be safe to use from several threads at once. The tiles are
// shared out whole, or a large one in slices of rows, each painted through a clip to its own
// pixels: no tile is laid out by more threads than it needs. Qt's raster engine hands every fill of
// more than about a hundred spans to that pool unless the painting thread is one of its own; for the
// map's hundreds of small fills the hand-offs cost many times the fills. Reserved threads start at
// once, even while background work fills the pool.
void paintOnPool(QImage& image, const std::function<void(QPainter&)>& underneath,
                 std::span<const PlacedTile> tiles, std::span<const TileView::Flags> flags,
                 const TileView::Context& context);

} // namespace sorvik::MapPainter
