// The columns of a scan tree: one value per node in each, a node's NodeID being its index in all of
// them. The tree's lock guards every field; this type takes no lock of its own.
#pragma once

#include "SorvikCore/ChunkedColumn.hpp"
#include "SorvikCore/ChunkedRows.hpp"
#include "SorvikCore/CompactClassification.hpp"
#include "SorvikCore/NameArena.hpp"
#include "SorvikCore/NodeFlags.hpp"
#include "SorvikCore/NodeID.hpp"
#include "SorvikCore/NodeInsertion.hpp"
#include "SorvikCore/ProjectMarkers.hpp"
#include "SorvikCore/ScanState.hpp"
#include "SorvikCore/SmallItemsSummary.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace sorvik {

// The stored values of one new node, all but its place in the child lists.
struct NodeValues {
    std::string_view name;
    NodeID parent;
    NodeFlags flags;
    ScanState state = ScanState::pending;
    std::int64_t logical = 0;
    std::int64_t allocated = 0;
    std::int32_t fileCount = 0;
    std::int32_t directoryCount = 0;
    std::int32_t childCount = 0;
    double modified = 0;
    double newestModified = 0;
    double accessed = 0;
    double created = 0;
    std::uint64_t fileIdentifier = 0;
    CompactClassification classification;
    ProjectMarkers markers;
};

struct ScanTreeStorage {
    // "No node" in the parent and child-list columns.
    static constexpr NodeID none{NodeID::absentRawValue};
    // Identifiers run below `none`.
    static constexpr std::size_t maxNodeCount = NodeID::absentRawValue;
    static constexpr std::size_t categorySlots = 32;

    NameArena nameBytes;
    ChunkedRows<NameArena::Handle> names;
    ChunkedRows<NodeID> parents;
    ChunkedRows<NodeID> firstChild;
    ChunkedRows<NodeID> nextSibling;
    ChunkedRows<NodeFlags> flags;
    ChunkedRows<ScanState> states;
    ChunkedRows<std::int64_t> logical;
    ChunkedRows<std::int64_t> allocated;
    ChunkedRows<std::int32_t> fileCounts;
    ChunkedRows<std::int32_t> directoryCounts;
    ChunkedRows<std::int32_t> childCounts;
    ChunkedRows<double> modified;
    ChunkedRows<double> newestModified;
    ChunkedRows<double> accessed;
    ChunkedRows<double> created;
    ChunkedRows<std::uint64_t> fileIdentifiers;
    ChunkedRows<CompactClassification> classifications;
    ChunkedRows<ProjectMarkers> markers;
    ChunkedRows<std::int32_t> pendingChildren;
    ChunkedRows<bool> dirty;
    ChunkedColumn<NodeID> dirtyList; // in the order of first marking

    std::array<std::int64_t, categorySlots> categoryAllocated{};
    std::array<std::int64_t, categorySlots> categoryLogical{};
    std::array<std::int64_t, categorySlots> categoryItems{};
    std::int64_t pendingDirectoryTotal = 0;
    std::uint64_t mutationGeneration = 0;
    // The rows of every node column: one count, so that adding rows writes none of the columns.
    std::size_t rowCount = 0;

    std::size_t count() const { return rowCount; }
    bool contains(NodeID id) const { return id.rawValue < count(); }

    // Appends a node with no children, before `nextSibling` in its parent's list.
    NodeID append(const NodeValues& values, NodeID nextSibling, bool markedDirty);
    // Room for the rows of a listing at the end of every column, the first row's id being `first`.
    // Only fillRows writes them, and until it has, no reader may see them.
    struct ReservedRows {
        NodeID first;
        std::size_t count = 0;
        // Absent: fillRows stores the names in the arena itself, under the tree's lock.
        std::optional<NameArena::Run> nameRun;
        ChunkedRows<NameArena::Handle>::Run names;
        ChunkedRows<NodeID>::Run parents;
        ChunkedRows<NodeID>::Run firstChild;
        ChunkedRows<NodeID>::Run nextSibling;
        ChunkedRows<NodeFlags>::Run flags;
        ChunkedRows<ScanState>::Run states;
        ChunkedRows<std::int64_t>::Run logical;
        ChunkedRows<std::int64_t>::Run allocated;
        ChunkedRows<std::int32_t>::Run fileCounts;
        ChunkedRows<std::int32_t>::Run directoryCounts;
        ChunkedRows<std::int32_t>::Run childCounts;
        ChunkedRows<double>::Run modified;
        ChunkedRows<double>::Run newestModified;
        ChunkedRows<double>::Run accessed;
        ChunkedRows<double>::Run created;
        ChunkedRows<std::uint64_t>::Run fileIdentifiers;
        ChunkedRows<CompactClassification>::Run classifications;
        ChunkedRows<ProjectMarkers>::Run markers;
        ChunkedRows<std::int32_t>::Run pendingChildren;
        ChunkedRows<bool>::Run dirty;
    };
    // The new rows of one listing: its entries, then its groups of small items.
    struct NewRows {
        std::span<const NodeInsertion> entries;
        std::span<const SmallItemsSummary> groups; // each of at least one item
        std::size_t size() const { return entries.size() + groups.size(); }
    };

    // Reserves `count` rows (at most a chunk), and with `nameRunBytes` a run of that many bytes of
    // names. They are in no child list, and not in the list of changed rows, until the caller
    // publishes them.
    ReservedRows reserveRows(std::size_t count, std::optional<std::size_t> nameRunBytes);
    // True when reserving `count` rows would move rows already reserved, which must not be
    // written meanwhile: only while the columns' first chunks grow.
    bool rowsWouldMove(std::size_t count) const;
    // Writes rows `begin` onwards of `listing` into the reserved rows as new nodes with no children
    // below `parent`, each before the one written before it in the child list, the first before
    // `sibling`, marked changed. A folder's sizes and counts start at 0; a file counts itself, a
    // group its items.
    // With a run of names it touches nothing shared and may run outside the tree's lock while no
    // reader looks at these rows; without one it stores the names in the arena and needs the lock.
    void fillRows(const ReservedRows& rows, const NewRows& listing, std::size_t begin, NodeID parent,
                  NodeID sibling);
    void reserve(std::size_t nodes);
    void markDirty(NodeID id) {
        if (dirty[id.rawValue])
            return;
        dirty[id.rawValue] = true;
        dirtyList.push_back(id);
    }

    // Bytes held by the columns and the name arena, used or not.
    std::size_t capacityBytes() const;

    // Spare chunks, made outside the tree's lock and handed to their columns under it, so that an
    // insertion under the lock never pays for the first touch of fresh memory. Small trees keep
    // no spares.
    struct Room {
        std::vector<std::function<void(ScanTreeStorage&)>> columns; // each hands one chunk over
        std::unique_ptr<char[]> nameBlock;
    };
    // One bit per column (and one for the names) that has no spare; 0 when nothing is wanted.
    std::uint64_t missingSpares() const;
    static Room prepareRoom(std::uint64_t missing);
    void adoptRoom(Room& room) {
        for (auto& handOver : room.columns)
            handOver(*this);
        if (room.nameBlock)
            nameBytes.addSpare(std::move(room.nameBlock));
    }
};

// Sums and differences of the tree's totals stop at the ends of their width instead of wrapping.
template <class Integer> constexpr Integer saturatingAdd(Integer a, Integer b) {
    Integer sum;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    return b > 0 ? std::numeric_limits<Integer>::max() : std::numeric_limits<Integer>::min();
}
template <class Integer> constexpr Integer saturatingSubtract(Integer a, Integer b) {
    Integer difference;
    if (!__builtin_sub_overflow(a, b, &difference))
        return difference;
    return b < 0 ? std::numeric_limits<Integer>::max() : std::numeric_limits<Integer>::min();
}
// A count of the 32-bit columns, limited to their range.
constexpr std::int32_t limitedCount(std::int64_t count) {
    if (count > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (count < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(count);
}

// The later of two stored times. 0 means "no date" and never wins over a real one, while a real
// date before 2001 (negative seconds) is kept: it is later than no date at all.
constexpr double laterTime(double current, double candidate) {
    if (candidate == 0)
        return current;
    if (current == 0)
        return candidate;
    return candidate > current ? candidate : current;
}

} // namespace sorvik
