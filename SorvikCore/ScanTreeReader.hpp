// The view of a scan tree handed to the body of a read block. Its accessors read the columns
// directly and take no lock: they rely on the lock that the block holds, so a reader is valid only
// during its block. Every accessor but `contains` and `node` needs an id below the node count.
#pragma once

#include "SorvikCore/CompactClassification.hpp"
#include "SorvikCore/Date.hpp"
#include "SorvikCore/FileNode.hpp"
#include "SorvikCore/NodeFlags.hpp"
#include "SorvikCore/NodeID.hpp"
#include "SorvikCore/ProjectMarkers.hpp"
#include "SorvikCore/ScanState.hpp"
#include "SorvikCore/ScanTreeStorage.hpp"
#include "SorvikCore/SizeMode.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvik {

class ScanTreeReader {
public:
    ScanTreeReader(const ScanTreeStorage& storage, std::string_view rootPath)
        : columns_(storage), rootPath_(rootPath) {}

    // Node slots, removed nodes included.
    std::size_t nodeCount() const { return columns_.count(); }
    bool contains(NodeID id) const { return columns_.contains(id); }

    // The stored name; empty for a small-items node.
    std::string_view name(NodeID id) const { return columns_.nameBytes.name(columns_.names[id.rawValue]); }
    // None for the root.
    std::optional<NodeID> parent(NodeID id) const { return present(columns_.parents[id.rawValue]); }
    // In child-list order: the newest inserted first.
    std::vector<NodeID> children(NodeID id) const;
    // From the root down to the node, both included.
    std::vector<NodeID> ancestry(NodeID id) const;
    // Number of ancestors; 0 for the root.
    std::int64_t depth(NodeID id) const;
    // The root's path followed by the names below it; a small-items node has its folder's path.
    std::string path(NodeID id) const;

    NodeFlags flags(NodeID id) const { return columns_.flags[id.rawValue]; }
    bool isRemoved(NodeID id) const { return flags(id).contains(NodeFlags::removed); }
    ScanState state(NodeID id) const { return columns_.states[id.rawValue]; }
    std::int64_t logicalSize(NodeID id) const { return columns_.logical[id.rawValue]; }
    std::int64_t allocatedSize(NodeID id) const { return columns_.allocated[id.rawValue]; }
    std::int64_t size(NodeID id, SizeMode mode) const {
        return mode == SizeMode::logical ? logicalSize(id) : allocatedSize(id);
    }
    std::int64_t fileCount(NodeID id) const { return columns_.fileCounts[id.rawValue]; }
    std::int64_t childCount(NodeID id) const { return columns_.childCounts[id.rawValue]; }

    // Times stored as exactly 0 are unknown and give none.
    std::optional<Date> modified(NodeID id) const {
        return dateFromStoredSeconds(columns_.modified[id.rawValue]);
    }
    std::optional<Date> newestModified(NodeID id) const {
        return dateFromStoredSeconds(columns_.newestModified[id.rawValue]);
    }
    std::optional<Date> accessed(NodeID id) const {
        return dateFromStoredSeconds(columns_.accessed[id.rawValue]);
    }
    std::optional<Date> created(NodeID id) const {
        return dateFromStoredSeconds(columns_.created[id.rawValue]);
    }

    std::uint64_t fileIdentifier(NodeID id) const { return columns_.fileIdentifiers[id.rawValue]; }
    CompactClassification classification(NodeID id) const { return columns_.classifications[id.rawValue]; }
    ProjectMarkers markers(NodeID id) const { return columns_.markers[id.rawValue]; }

    // The node as a record; none when the id is not below the node count.
    std::optional<FileNode> node(NodeID id) const;

private:
    static std::optional<NodeID> present(NodeID id) {
        return id == ScanTreeStorage::none ? std::nullopt : std::optional(id);
    }

    const ScanTreeStorage& columns_;
    std::string_view rootPath_;
};

} // namespace sorvik
