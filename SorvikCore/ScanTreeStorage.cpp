/*
 * Grows the node columns of a scan tree in step, so that one index reads the same node in each of
 * them. Rows arrive in two ways: append writes a single node at once, while reserveRows only
 * claims a run at the end of each column and fillRows writes its values later. Between those two
 * calls the row count already covers rows without values, so the caller must keep readers away
 * from them. Names live in the arena and the columns hold handles to them. For later growth,
 * missingSpares reports as a bit mask what lacks a spare, and prepareRoom builds those spares
 * without touching a tree.
 */
#include "SorvikCore/ScanTreeStorage.hpp"

#include <cstring>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

namespace sorvik {

namespace {

// The columns with one value per node, and all of them.
constexpr auto nodeColumns = std::make_tuple(
    &ScanTreeStorage::names, &ScanTreeStorage::parents, &ScanTreeStorage::firstChild,
    &ScanTreeStorage::nextSibling, &ScanTreeStorage::flags, &ScanTreeStorage::states,
    &ScanTreeStorage::logical, &ScanTreeStorage::allocated, &ScanTreeStorage::fileCounts,
    &ScanTreeStorage::directoryCounts, &ScanTreeStorage::childCounts, &ScanTreeStorage::modified,
    &ScanTreeStorage::newestModified, &ScanTreeStorage::accessed, &ScanTreeStorage::created,
    &ScanTreeStorage::fileIdentifiers, &ScanTreeStorage::classifications, &ScanTreeStorage::markers,
    &ScanTreeStorage::pendingChildren, &ScanTreeStorage::dirty);
// The list of changed rows comes last, so a node column has the same bit in both tuples. The 20
// node columns take bits 0 to 19 and the list takes bit 20.
constexpr auto columns = std::tuple_cat(nodeColumns, std::make_tuple(&ScanTreeStorage::dirtyList));
// The first bit past the columns, here bit 21, since the name arena is not a column. The mask has
// 64 bits, which limits how many columns can be added.
constexpr std::uint64_t namesBit = std::uint64_t{1} << std::tuple_size_v<decltype(columns)>;

// Calls visit(member pointer, bit) for every column of the tuple.
template <class Columns, class Visit> void forEach(const Columns& tuple, Visit&& visit) {
    std::apply(
        [&](auto... column) {
            // The comma fold runs from left to right, so a column's bit follows from its place in
            // the tuple. missingSpares and prepareRoom both rely on this to mean the same column
            // by the same bit.
            unsigned bit = 0;
            (visit(column, std::uint64_t{1} << bit++), ...);
        },
        tuple);
}

} // namespace

// The new row points to its sibling, but the parent's row is not written: until the caller makes
// the node the parent's first child, a walk of the child list does not reach it.
NodeID ScanTreeStorage::append(const NodeValues& values, NodeID sibling, bool markedDirty) {
    const auto row = rowCount;
    const auto put = [row](auto& column, auto value) {
        // Room is made for one row past those in use. The column is told how many that is, because
        // the count is kept once for all columns.
        column.ensureRoom(row, row + 1);
        column[row] = value;
    };
    put(names, nameBytes.store(values.name));
    put(parents, values.parent);
    put(firstChild, none);
    put(nextSibling, sibling);
    put(flags, values.flags);
    put(states, values.state);
    put(logical, values.logical);
    put(allocated, values.allocated);
    put(fileCounts, values.fileCount);
    put(directoryCounts, values.directoryCount);
    put(childCounts, values.childCount);
    put(modified, values.modified);
    put(newestModified, values.newestModified);
    put(accessed, values.accessed);
    put(created, values.created);
    put(fileIdentifiers, values.fileIdentifier);
    put(classifications, values.classification);
    put(markers, values.markers);
    put(pendingChildren, 0);
    // Stored as false even for a row to be marked: markDirty returns early on a set flag, and the
    // node would then never enter the list of changed rows.
    put(dirty, false);
    ++rowCount;
    const NodeID id(static_cast<std::uint32_t>(row));
    if (markedDirty)
        markDirty(id);
    return id;
}

// Claiming can move rows while the first chunks grow, so rowsWouldMove has to be asked beforehand
// if an earlier reservation may still be being filled.
ScanTreeStorage::ReservedRows ScanTreeStorage::reserveRows(std::size_t count,
                                                           std::optional<std::size_t> nameRunBytes) {
    const auto first = rowCount;
    ReservedRows rows{.first = NodeID(static_cast<std::uint32_t>(first)),
                      .count = count,
                      .nameRun =
                          nameRunBytes ? std::optional(nameBytes.reserve(*nameRunBytes)) : std::nullopt,
                      .names = names.claim(first, count),
                      .parents = parents.claim(first, count),
                      .firstChild = firstChild.claim(first, count),
                      .nextSibling = nextSibling.claim(first, count),
                      .flags = flags.claim(first, count),
                      .states = states.claim(first, count),
                      .logical = logical.claim(first, count),
                      .allocated = allocated.claim(first, count),
                      .fileCounts = fileCounts.claim(first, count),
                      .directoryCounts = directoryCounts.claim(first, count),
                      .childCounts = childCounts.claim(first, count),
                      .modified = modified.claim(first, count),
                      .newestModified = newestModified.claim(first, count),
                      .accessed = accessed.claim(first, count),
                      .created = created.claim(first, count),
                      .fileIdentifiers = fileIdentifiers.claim(first, count),
                      .classifications = classifications.claim(first, count),
                      .markers = markers.claim(first, count),
                      .pendingChildren = pendingChildren.claim(first, count),
                      .dirty = dirty.claim(first, count)};
    // Counted before any value is written, so that the next reservation starts behind this one:
    // with first 100 and count 3 the ids are 100 to 102, and the next run begins at 103. From here
    // on contains() accepts these ids.
    rowCount += count;
    return rows;
}

bool ScanTreeStorage::rowsWouldMove(std::size_t count) const {
    // Past the first chunk nothing moves, and checking the count alone spares reading the columns.
    if (rowCount >= ChunkedRows<NodeID>::chunkSize)
        return false;
    // One moving column is enough for a yes, since a listing writes to all of them. The list of
    // changed rows is not asked, because fillRows does not write it.
    bool moves = false;
    forEach(nodeColumns, [&](auto column, std::uint64_t) {
        moves = moves || (this->*column).wouldMove(rowCount + count);
    });
    return moves;
}

void ScanTreeStorage::fillRows(const ReservedRows& rows, const NewRows& listing, std::size_t begin,
                               NodeID parent, NodeID sibling) {
    const auto entryCount = listing.entries.size();
    // Row i holds entry begin + i, or past the entries a group.
    const auto of = [&](auto fromEntry, auto fromGroup) {
        // The two getters are copied because they are parameters of a call that has ended when the
        // result runs. With begin 2, five entries and two groups, row 0 takes entry 2, row 2 takes
        // entry 4 and row 3 takes the first group.
        return [&, fromEntry, fromGroup](std::size_t i) {
            const auto k = begin + i;
            return k < entryCount ? fromEntry(listing.entries[k]) : fromGroup(listing.groups[k - entryCount]);
        };
    };
    const auto name = [&](std::size_t i) {
        const auto k = begin + i;
        return k < entryCount ? listing.entries[k].name : std::string_view();
    };
    // The run must hold the bytes of all names from begin onwards. Names of 3 and 5 bytes get
    // offsets 0 and 3 and need 8 bytes. An empty name, as each group has, skips the copy, since
    // its pointer may be null, and still gets a handle of length 0.
    if (rows.nameRun) {
        std::size_t offset = 0;
        rows.names.fill([&](std::size_t i) {
            const auto bytes = name(i);
            if (!bytes.empty())
                std::memcpy(rows.nameRun->bytes + offset, bytes.data(), bytes.size());
            const auto handle = NameArena::handleIn(*rows.nameRun, offset, bytes.size());
            offset += bytes.size();
            return handle;
        });
    } else {
        rows.names.fill([&](std::size_t i) { return nameBytes.store(name(i)); });
    }
    using Entry = const NodeInsertion&;
    using Group = const SmallItemsSummary&;
    rows.parents.fill([&](std::size_t) { return parent; });
    rows.firstChild.fill([](std::size_t) { return none; });
    // The chain runs backwards through the ids: for rows 100 to 102, row 102 points to 101, 101 to
    // 100, and 100 to the given sibling. The last row is therefore the one to become the parent's
    // first child.
    rows.nextSibling.fill([&](std::size_t i) {
        return i == 0 ? sibling : NodeID(rows.first.rawValue + static_cast<std::uint32_t>(i) - 1);
    });
    rows.flags.fill(of([](Entry e) { return e.flags; }, [](Group) { return NodeFlags::smallItems; }));
    rows.states.fill(of([](Entry e) { return e.state; }, [](Group) { return ScanState::complete; }));
    rows.logical.fill(of([](Entry e) { return e.isDirectory() ? 0 : e.logicalSize; },
                         [](Group g) { return g.logicalSize; }));
    rows.allocated.fill(of([](Entry e) { return e.allocatedSize; }, [](Group g) { return g.allocatedSize; }));
    // A group's count may exceed the 32-bit column and is then held at its end: 3,000,000,000
    // items are stored as 2,147,483,647.
    rows.fileCounts.fill(
        of([](Entry e) { return e.isDirectory() ? 0 : 1; }, [](Group g) { return limitedCount(g.count); }));
    rows.directoryCounts.fill([](std::size_t) { return 0; });
    rows.childCounts.fill([](std::size_t) { return 0; });
    // A group has no date of its own, so the newest one among its items serves for both columns.
    // An entry starts with its own date as the newest.
    rows.modified.fill(of([](Entry e) { return e.modified; }, [](Group g) { return g.newestModified; }));
    rows.newestModified.fill(
        of([](Entry e) { return e.modified; }, [](Group g) { return g.newestModified; }));
    rows.accessed.fill(of([](Entry e) { return e.accessed; }, [](Group) { return 0.0; }));
    rows.created.fill(of([](Entry e) { return e.created; }, [](Group) { return 0.0; }));
    rows.fileIdentifiers.fill(
        of([](Entry e) { return e.fileIdentifier; }, [](Group) { return std::uint64_t{0}; }));
    rows.classifications.fill(
        of([](Entry e) { return e.classification; }, [](Group g) { return g.classification; }));
    rows.markers.fill([](std::size_t) { return ProjectMarkers{}; });
    rows.pendingChildren.fill([](std::size_t) { return 0; });
    // Only the flag is set here. The caller has to add the ids to the list of changed rows itself,
    // as markDirty would see the flag and skip them.
    rows.dirty.fill([](std::size_t) { return true; });
}

// Covers the node columns only: the name arena and the list of changed rows still grow as they are
// used.
void ScanTreeStorage::reserve(std::size_t nodes) {
    forEach(nodeColumns, [&](auto column, std::uint64_t) { (this->*column).reserve(rowCount, nodes); });
}

std::uint64_t ScanTreeStorage::missingSpares() const {
    // From half a chunk on, spares can be made while the first chunk still has room for as many
    // rows again.
    if (count() < ChunkedRows<NodeID>::chunkSize / 2)
        return 0;
    std::uint64_t missing = nameBytes.hasSpare() ? 0 : namesBit;
    forEach(columns, [&](auto column, std::uint64_t bit) {
        if (!(this->*column).hasSpare())
            missing |= bit;
    });
    return missing;
}

ScanTreeStorage::Room ScanTreeStorage::prepareRoom(std::uint64_t missing) {
    Room room;
    // The column's type is derived from its member pointer, because each chunk must match the
    // element type of the column that adopts it. Each closure also keeps that pointer, so the tree
    // is needed only at the handover.
    forEach(columns, [&](auto column, std::uint64_t bit) {
        if ((missing & bit) == 0)
            return;
        using Column = std::remove_reference_t<decltype(std::declval<ScanTreeStorage&>().*column)>;
        // Shared only because std::function wants a copyable target; it is handed over once.
        room.columns.emplace_back(
            [column, chunk = std::make_shared<typename Column::Chunk>(Column::preparedChunk())](
                ScanTreeStorage& storage) { (storage.*column).addSpare(std::move(*chunk)); });
    });
    if (missing & namesBit)
        room.nameBlock = NameArena::preparedBlock();
    return room;
}

// This sum is written out by hand, as are the lists in append, reserveRows and fillRows, so a new
// column must be added to each of them as well as to the tuple.
std::size_t ScanTreeStorage::capacityBytes() const {
    return nameBytes.capacityBytes() + names.capacityBytes() + parents.capacityBytes() +
           firstChild.capacityBytes() + nextSibling.capacityBytes() + flags.capacityBytes() +
           states.capacityBytes() + logical.capacityBytes() + allocated.capacityBytes() +
           fileCounts.capacityBytes() + directoryCounts.capacityBytes() + childCounts.capacityBytes() +
           modified.capacityBytes() + newestModified.capacityBytes() + accessed.capacityBytes() +
           created.capacityBytes() + fileIdentifiers.capacityBytes() + classifications.capacityBytes() +
           markers.capacityBytes() + pendingChildren.capacityBytes() + dirty.capacityBytes() +
           dirtyList.capacityBytes();
}

} // namespace sorvik
