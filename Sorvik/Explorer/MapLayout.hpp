// Where the storage map puts its tiles: the snapshot's tiles laid out by the squarified treemap in
// a rectangle, each inset to leave a gap, with a band kept free for the label of large tiles and
// the tile's own children laid out in the rest.
#pragma once

#include "Sorvik/Controllers/MapTile.hpp"
#include "Sorvik/Explorer/PlacedTile.hpp"

#include <QRectF>
#include <optional>
#include <vector>

namespace sorvik::MapLayout {

// Between the map's edge and the tiles, and around each tile (tiles are twice this apart).
inline constexpr double contentInset = 4;
inline constexpr double tileInset = 2.5;
// A tile narrower or lower than this after its inset is left out.
inline constexpr double minimumSide = 2;
// The band above the inner tiles kept for the label of a tile taller and wider than these.
inline constexpr double labelReserve = 34;
inline constexpr double reserveMinimumWidth = 90;
inline constexpr double reserveMinimumHeight = 70;
// Around the inner area, and the least it must exceed for inner tiles to be drawn.
inline constexpr double innerMargin = 6;
inline constexpr double innerMinimumWidth = 24;
inline constexpr double innerMinimumHeight = 18;
inline constexpr double innerInset = 1.5;
// The keyboard judges neighbours in this layout, whatever the map's size on screen.
inline const QRectF navigationBounds{0, 0, 1000, 700};

// The tiles in the order the layout returns them, largest first; those of zero size, and those
// too small once inset, are left out. `tiles` must outlive the result.
std::vector<PlacedTile> place(const std::vector<MapTile>& tiles, const QRectF& bounds);

// One tile at its laid-out rectangle; none when it is too small once inset.
std::optional<PlacedTile> placeTile(const MapTile& tile, const QRectF& laidOut);

// The band at the top of a tile of this size that inner tiles leave to its label.
double reserve(const QSizeF& size);

} // namespace sorvik::MapLayout
