/*
 * Hashes map tiles and their parts for unordered containers, over the same fields that equality
 * compares, so equal values hash alike.
 */
#include "Sorvik/Controllers/MapTile.hpp"

#include "SorvikCore/HashCombine.hpp"

std::size_t
std::hash<sorvik::MapTile::Identity>::operator()(const sorvik::MapTile::Identity& identity) const noexcept {
    return sorvik::hashValues(identity.node);
}

std::size_t
std::hash<sorvik::MapTile::Inner>::operator()(const sorvik::MapTile::Inner& inner) const noexcept {
    return sorvik::hashValues(inner.size, inner.category, inner.safety);
}

std::size_t std::hash<sorvik::MapTile>::operator()(const sorvik::MapTile& tile) const noexcept {
    auto seed = sorvik::hashValues(tile.identity, tile.name, tile.size, tile.category, tile.displayCategory,
                                   tile.safety, tile.kind, tile.state, tile.flags, tile.itemCount);
    // Children are mixed in one by one, in order, as equality compares them; without children the
    // seed stays unchanged.
    for (const auto& inner : tile.inner)
        sorvik::hashCombine(seed, inner);
    return seed;
}
