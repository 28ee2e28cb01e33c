// One placed tile of a treemap: the caller's identifier, where the tile lies and the weight it was
// given.
#pragma once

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
        std::size_t seed = 0;
        for (const std::size_t value : {std::hash<Id>{}(tile.id), std::hash<sorvik::Rect>{}(tile.rect),
                                        std::hash<double>{}(tile.weight)})
            seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        return seed;
    }
};
