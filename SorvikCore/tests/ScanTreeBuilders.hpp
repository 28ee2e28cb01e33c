// Small builders of listings for the scan-tree tests.
#pragma once

#include "SorvikCore/ScanTree.hpp"

#include <ostream>
#include <string>
#include <vector>

namespace sorvik::testing {

// Starts from the unclassified value so that whatever is not set here keeps its neutral content.
inline CompactClassification classified(FileCategory category, SafetyLevel safety = SafetyLevel::unknown) {
    auto classification = CompactClassification::unclassified;
    classification.category = category;
    classification.safety = safety;
    return classification;
}

// The name's bytes stay with the caller, as a listing's names do.
inline NodeInsertion file(std::string_view name, std::int64_t logical = 0, std::int64_t allocated = 0,
                          FileCategory category = FileCategory::unknown, double modified = 0) {
    NodeInsertion entry;
    entry.name = name;
    entry.logicalSize = logical;
    entry.allocatedSize = allocated;
    entry.modified = modified;
    entry.classification = classified(category);
    return entry;
}

// The pending default suits a folder that will get a listing of its own later. Flags mark the
// entry as a directory; file() leaves them at their default.
inline NodeInsertion folder(std::string_view name, ScanState state = ScanState::pending,
                            double modified = 0) {
    NodeInsertion entry;
    entry.name = name;
    entry.flags = NodeFlags::directory;
    entry.state = state;
    entry.modified = modified;
    return entry;
}

// Describes several small files as one sum without names, so count is the number of files it
// stands for and the sizes are totals, not sizes per file.
inline SmallItemsSummary group(std::int64_t count, std::int64_t logical = 0, std::int64_t allocated = 0,
                               FileCategory category = FileCategory::unknown, double newest = 0) {
    return {.count = count,
            .logicalSize = logical,
            .allocatedSize = allocated,
            .newestModified = newest,
            .classification = classified(category)};
}

// Moving the vectors in leaves the names where they are: entries hold views, so the caller's
// strings must outlive the listing.
inline DirectoryListing listing(NodeID directory, std::vector<NodeInsertion> entries,
                                std::vector<SmallItemsSummary> groups = {}) {
    DirectoryListing result;
    result.directory = directory;
    result.entries = std::move(entries);
    result.smallItems = std::move(groups);
    return result;
}

// Every node's state, in id order.
inline std::vector<ScanState> states(const ScanTree& tree) {
    return tree.read([](const ScanTreeReader& reader) {
        std::vector<ScanState> all;
        for (std::uint32_t i = 0; i < reader.nodeCount(); ++i)
            all.push_back(reader.state(NodeID(i)));
        return all;
    });
}

// Returns a copy of the ids, which stays usable after the read ends.
inline std::vector<NodeID> childIDs(const ScanTree& tree, NodeID id) {
    return tree.read([&](const ScanTreeReader& reader) { return reader.children(id); });
}

// Equality includes children. Code that works out totals without counting direct children has to
// compare field by field.
struct Totals {
    std::int64_t logical = 0;
    std::int64_t allocated = 0;
    std::int64_t files = 0;
    std::int64_t directories = 0;
    std::int64_t children = 0;
    friend bool operator==(const Totals&, const Totals&) = default;
};

inline Totals totals(const PersistedNode& row) {
    return {row.logicalSize, row.allocatedSize, row.fileCount, row.directoryCount, row.childCount};
}

// Relies on rows coming in id order, so that the id is the index. Each call copies the whole
// tree's rows; take them once when many folders are to be checked.
inline Totals totals(const ScanTree& tree, NodeID id) {
    return totals(tree.allPersistedNodes().at(id.rawValue));
}

// Lets GoogleTest print readable figures when two totals differ. It must stay in the namespace of
// Totals to be found.
inline std::ostream& operator<<(std::ostream& out, const Totals& t) {
    return out << "{logical " << t.logical << ", allocated " << t.allocated << ", files " << t.files
               << ", directories " << t.directories << ", children " << t.children << "}";
}

} // namespace sorvik::testing
