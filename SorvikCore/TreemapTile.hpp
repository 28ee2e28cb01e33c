// One placed tile of a treemap: the caller's identifier, where the tile lies and the weight it was
// given.
#pragma once

#include "SorvikCore/HashCombine.hpp"
#include "SorvikCore/Rect.hpp"

#include <cstddef>
#include <functional>

namespace sorvik {

template <class Id> struct TreemapTile {
    Id id;
    Rect rect;
    // The input weight, not the tile's area.
    double weight = 0;

    bool operator==(const TreemapTile&) const = default;
};

} // namespace sorvik

template <class Id> struct std::hash<sorvik::TreemapTile<Id>> {
    std::size_t operator()(const sorvik::TreemapTile<Id>& tile) const noexcept {
        return sorvik::hashValues(tile.id, tile.rect, tile.weight);
    }
};
