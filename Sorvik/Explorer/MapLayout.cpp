/*
 * Turns tile sizes into rectangles at two levels with the same treemap. place insets the bounds,
 * lays out the tiles and passes each rectangle to placeTile, which shrinks it for the gap, drops
 * it if too small and has placeInner lay out the children. Items carry their index as id, so
 * results in another order still lead back to their tile.
 */
#include "Sorvik/Explorer/MapLayout.hpp"

#include "SorvikCore/SquarifiedTreemap.hpp"

#include <cstddef>
#include <utility>

namespace sorvik::MapLayout {

namespace {

Rect core(const QRectF& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

QRectF qt(const Rect& rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

QRectF inset(const QRectF& rect, double by) {
    return rect.adjusted(by, by, -by, -by);
}

std::vector<PlacedTile::Inner> placeInner(const MapTile& tile, const QSizeF& size) {
    // Relative to the tile's own corner, not the map's. A tile of 200 × 100 keeps a band of 34, so
    // the area starts at (6, 40) and measures 188 × 54.
    const QRectF area(innerMargin, reserve(size) + innerMargin, size.width() - 2 * innerMargin,
                      size.height() - reserve(size) - 2 * innerMargin);
    // Also turns away the negative width or height of a tile smaller than its margins.
    if (tile.inner.empty() || area.width() <= innerMinimumWidth || area.height() <= innerMinimumHeight)
        return {};
    std::vector<std::pair<std::size_t, double>> items;
    items.reserve(tile.inner.size());
    for (std::size_t index = 0; index < tile.inner.size(); ++index)
        items.emplace_back(index, static_cast<double>(tile.inner[index].size));
    std::vector<PlacedTile::Inner> placed;
    for (const auto& laid : SquarifiedTreemap::layout(items, core(area)))
        placed.push_back({inset(qt(laid.rect), innerInset), tile.inner[laid.id]});
    return placed;
}

} // namespace

double reserve(const QSizeF& size) {
    return size.height() > reserveMinimumHeight && size.width() > reserveMinimumWidth ? labelReserve : 0;
}

std::optional<PlacedTile> placeTile(const MapTile& tile, const QRectF& laidOut) {
    // Both sides together lose 5: a laid-out width of 7 leaves 2 and stays, while 6 leaves 1 and
    // is dropped.
    const auto rect = inset(laidOut, tileInset);
    if (rect.width() < minimumSide || rect.height() < minimumSide)
        return std::nullopt;
    return PlacedTile{&tile, rect, placeInner(tile, rect.size())};
}

std::vector<PlacedTile> place(const std::vector<MapTile>& tiles, const QRectF& bounds) {
    std::vector<std::pair<std::size_t, double>> items;
    items.reserve(tiles.size());
    for (std::size_t index = 0; index < tiles.size(); ++index)
        items.emplace_back(index, static_cast<double>(tiles[index].size));
    std::vector<PlacedTile> placed;
    placed.reserve(tiles.size());
    for (const auto& laid : SquarifiedTreemap::layout(items, core(inset(bounds, contentInset))))
        if (auto tile = placeTile(tiles[laid.id], qt(laid.rect)))
            placed.push_back(std::move(*tile));
    return placed;
}

} // namespace sorvik::MapLayout
