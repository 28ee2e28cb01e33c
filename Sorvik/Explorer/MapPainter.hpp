// Paints the storage map's picture: the rounded background and every placed tile, each drawn by
// its TileView with the flags the map decides. The map's widget paints through it, and so does
// anything that needs the picture without the widget.
#pragma once

#include "Sorvik/Components/ThemeColor.hpp"
#include "Sorvik/Explorer/PlacedTile.hpp"
#include "Sorvik/Explorer/TileView.hpp"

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

void paintTiles(QPainter& painter, std::span<const PlacedTile> tiles,
                const std::function<TileView::Flags(const MapTile&)>& flags,
                const TileView::Context& context);

} // namespace sorvik::MapPainter
