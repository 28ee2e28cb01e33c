// The stored row of one scan-tree node: the tree's columns copied one to one, so a saved scan can
// be rebuilt. The tree's pending counts, dirty marks and category totals are not stored.
#pragma once

#include "SorvikCore/CompactClassification.hpp"
#include "SorvikCore/Json.hpp"
#include "SorvikCore/NodeFlags.hpp"
#include "SorvikCore/ProjectMarkers.hpp"
#include "SorvikCore/ScanState.hpp"

#include <cstdint>
#include <string>

namespace sorvik {

struct PersistedNode {
    std::uint32_t id = 0;       // the node's NodeID
    std::uint32_t parentID = 0; // NodeID::absentRawValue for the root
    std::string name;           // the root's name is "/" or its last component; empty for small items
    NodeFlags flags;
    ScanState state = ScanState::pending;
    std::int64_t logicalSize = 0;   // subtree sum for folders
    std::int64_t allocatedSize = 0; // subtree sum for folders
    std::int32_t fileCount = 0;     // 1 for a file; the item count of a small-items node
    std::int32_t directoryCount = 0;
    std::int32_t childCount = 0;
    // Seconds since 2001, 0 when unknown.
    double modified = 0;
    double newestModified = 0;
    double accessed = 0;
    double created = 0;
    std::uint64_t fileIdentifier = 0; // 0 when unknown
    CompactClassification classification;
    ProjectMarkers markers;

    friend bool operator==(const PersistedNode&, const PersistedNode&) = default;
};

void to_json(Json& json, const PersistedNode& node);
// All seventeen keys are required.
void from_json(const Json& json, PersistedNode& node);

} // namespace sorvik
