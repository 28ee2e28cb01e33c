/*
 * Swaps in a new map of levels; a tile without an entry in it keeps the level it had.
 */
#include "Sorvik/Controllers/ExplorerSnapshot.hpp"

namespace sorvik {

void ExplorerSnapshot::applySafety(SafetyMap safety) {
    effectiveSafety = std::move(safety);
    for (auto& tile : tiles) {
        if (!tile.identity.node)
            continue;
        if (const auto found = effectiveSafety.find(*tile.identity.node); found != effectiveSafety.end())
            tile.safety = found->second;
    }
}

} // namespace sorvik
