// One tile of the storage map where it is drawn: the snapshot's tile, its rectangle in the map's
// coordinates after the gap between tiles, and its inner tiles in its own coordinates. Computed
// from a snapshot and a size; it points into the tiles it was placed from, which must outlive it.
#pragma once

#include "Sorvik/Controllers/MapTile.hpp"

#include <QRectF>
#include <vector>

namespace sorvik {

struct PlacedTile {
    struct Inner {
        QRectF rect; // origin at the tile's top-left corner
        MapTile::Inner inner;
    };

    const MapTile* tile = nullptr;
    QRectF rect;
    std::vector<Inner> inner{};
};

} // namespace sorvik
