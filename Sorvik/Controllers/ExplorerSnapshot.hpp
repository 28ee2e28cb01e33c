// The picture of the focused folder that the storage map, the node table and the explorer screen
// draw: the folders from the scan root down to it, its children as rows, and the map's tiles. A
// value fixed when built, except that safety levels of full verdicts are folded in as they arrive.
#pragma once

#include "Sorvik/Controllers/MapTile.hpp"
#include "SorvikCore/FileNode.hpp"
#include "SorvikCore/NodeID.hpp"
#include "SorvikCore/SafetyLevel.hpp"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace sorvik {

struct ExplorerSnapshot {
    using SafetyMap = std::unordered_map<NodeID, SafetyLevel>;

    // As it was when the snapshot was built.
    FileNode focus{};
    // The scan root first, the focus last.
    std::vector<FileNode> breadcrumbs{};
    // At most 120 node tiles in row order, then at most one aggregate tile.
    std::vector<MapTile> tiles{};
    // Every child of the focus that is not removed, largest first by the size mode.
    std::vector<FileNode> rows{};
    // The tree revision the snapshot was built for.
    std::int64_t revision = 0;
    // The levels of the full verdicts computed so far; the node table reads the rows' levels here.
    SafetyMap effectiveSafety{};

    // Replaces the effective safety and gives every node tile that has an entry its level.
    void applySafety(SafetyMap safety);

    friend bool operator==(const ExplorerSnapshot&, const ExplorerSnapshot&) = default;
};

} // namespace sorvik
