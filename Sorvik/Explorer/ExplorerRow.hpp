// One row of the node table: a child of the focused folder, read in place from the snapshot, with
// the safety level the table shows for it and the values its columns sort by.
#pragma once

#include "Sorvik/Controllers/ExplorerSnapshot.hpp"
#include "SorvikCore/FileNode.hpp"
#include "SorvikCore/SafetyLevel.hpp"

#include <cstdint>

namespace sorvik {

struct ExplorerRow {
    // Owned by the snapshot the row was made from.
    const FileNode* node = nullptr;
    // The background pass's level, else the full verdict's, else the compact one's.
    SafetyLevel safety = SafetyLevel::unknown;

    static ExplorerRow make(const FileNode& node, const ExplorerSnapshot::SafetyMap& effectiveSafety);

    // On disk when known, else logical, whatever the size mode.
    std::int64_t size() const { return node->size(SizeMode::allocated); }
    // From safe 0 to protected 5.
    std::uint8_t safetyRank() const { return static_cast<std::uint8_t>(safety); }
    // Seconds since 2001 of the newest modification inside, else of the node's own; 0 with neither.
    double modifiedSortKey() const;
    std::int64_t itemCount() const { return node->fileCount; }
};

} // namespace sorvik
