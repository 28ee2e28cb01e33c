// Paints the storage map's picture: the rounded background and every placed tile, each drawn by
// its TileView with the flags the map decides. The map's widget paints through it, and so does
// anything that needs the picture without the widget.
#pragma once

#include "Sorvik/Components/ThemeColor.hpp"
#include "Sorvik/Explorer/PlacedTile.hpp"
#include "Sorvik/Explorer/TileView.hpp"

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <functional>
#include <span>

namespace sorvik::MapPainter {

inline constexpr double cornerRadius = 12;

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
// frame of the context's kept tiles is copied from its pixels there, where they are those it would
// paint but for the odd rounding step; elsewhere, as at a fractional pixel ratio, it is painted anew.
void paintTiles(QPainter& painter, std::span<const PlacedTile> tiles, std::span<const TileView::Flags> flags,
                const TileView::Context& context);

// Runs `paint` on threads of Qt's global thread pool, once for each horizontal band of `image` with a
// painter on the whole image clipped to that band, and returns when all are done; the caller
// waits, so `paint` may read what the caller holds, and must be safe to run on several threads at
// once. Qt's raster engine hands every fill of more than about a hundred spans to that pool unless
// the painting thread is one of its own; for the map's hundreds of small fills the hand-offs cost
// many times the fills. Reserved threads start at once, even while background work fills the pool.
void paintOnPool(QImage& image, const std::function<void(QPainter&)>& paint);

} // namespace sorvik::MapPainter
