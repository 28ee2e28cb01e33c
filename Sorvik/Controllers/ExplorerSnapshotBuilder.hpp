// Builds the explorer's snapshot of one folder inside a read block of the scan tree: the rows
// ordered by size, at most 120 node tiles with their inner tiles and one aggregate tile for the
// rest, and the category each tile is coloured with. One builder serves one build: it remembers
// the display categories it worked out, so that a folder's descent is followed once.
#pragma once

#include "Sorvik/Controllers/ExplorerSnapshot.hpp"
#include "Sorvik/Controllers/MapTile.hpp"
#include "SorvikCore/CompactClassification.hpp"
#include "SorvikCore/FileCategory.hpp"
#include "SorvikCore/FileNode.hpp"
#include "SorvikCore/NodeID.hpp"
#include "SorvikCore/ScanTreeReader.hpp"
#include "SorvikCore/SizeMode.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace sorvik {

class ExplorerSnapshotBuilder {
public:
    static constexpr std::size_t maximumNodeTiles = 120;
    static constexpr std::size_t maximumInnerTiles = 36;
    // A folder without a definite rule is coloured by its largest content, asked at most this deep
    // below a tile's child.
    static constexpr int deepestDescent = 3;

    // The reader must outlive the builder: use both inside one read block.
    ExplorerSnapshotBuilder(const ScanTreeReader& reader, SizeMode mode) : reader_(reader), mode_(mode) {}

    // None when the tree holds no node for the focus.
    std::optional<ExplorerSnapshot> build(NodeID focus, std::int64_t revision);

    // The category the map colours a node with when asked at `depth` (a tile's child is asked at
    // 0): its own when its rule is definite, else its largest child's, followed at most four levels.
    FileCategory displayCategory(NodeID id, int depth);

    // A rule matched and it is not a fallback.
    static bool isDefinite(CompactClassification classification);

private:
    struct Sized {
        NodeID id;
        std::int64_t size = 0;
    };

    // The children that are not removed and have a size above 0, largest first, ties in child order.
    std::vector<Sized> sizedChildren(NodeID id) const;
    MapTile nodeTile(const FileNode& row, std::int64_t size);
    static MapTile aggregateTile(std::int64_t count, std::int64_t size);
    static FileCategory largestInnerCategory(const std::vector<MapTile::Inner>& inner);

    const ScanTreeReader& reader_;
    const SizeMode mode_;
    std::unordered_map<NodeID, FileCategory> memo_;
};

} // namespace sorvik
