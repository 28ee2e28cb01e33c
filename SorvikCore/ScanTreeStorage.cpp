#include "SorvikCore/ScanTreeStorage.hpp"

#include <cstring>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

namespace sorvik {

namespace {

constexpr auto columns = std::make_tuple(
    &ScanTreeStorage::names, &ScanTreeStorage::parents, &ScanTreeStorage::firstChild,
    &ScanTreeStorage::nextSibling, &ScanTreeStorage::flags, &ScanTreeStorage::states,
    &ScanTreeStorage::logical, &ScanTreeStorage::allocated, &ScanTreeStorage::fileCounts,
    &ScanTreeStorage::directoryCounts, &ScanTreeStorage::childCounts, &ScanTreeStorage::modified,
    &ScanTreeStorage::newestModified, &ScanTreeStorage::accessed, &ScanTreeStorage::created,
    &ScanTreeStorage::fileIdentifiers, &ScanTreeStorage::classifications, &ScanTreeStorage::markers,
    &ScanTreeStorage::pendingChildren, &ScanTreeStorage::dirty, &ScanTreeStorage::dirtyList);
constexpr std::uint64_t namesBit = std::uint64_t{1} << std::tuple_size_v<decltype(columns)>;

// Calls visit(member pointer, bit) for every column.
template <class Visit> void forEachColumn(Visit&& visit) {
    std::apply(
        [&](auto... column) {
            unsigned bit = 0;
            (visit(column, std::uint64_t{1} << bit++), ...);
        },
        columns);
}

} // namespace

NodeID ScanTreeStorage::append(const NodeValues& values, NodeID sibling, bool markedDirty) {
    const NodeID id(static_cast<std::uint32_t>(count()));
    names.push_back(nameBytes.store(values.name));
    parents.push_back(values.parent);
    firstChild.push_back(none);
    nextSibling.push_back(sibling);
    flags.push_back(values.flags);
    states.push_back(values.state);
    logical.push_back(values.logical);
    allocated.push_back(values.allocated);
    fileCounts.push_back(values.fileCount);
    directoryCounts.push_back(values.directoryCount);
    childCounts.push_back(values.childCount);
    modified.push_back(values.modified);
    newestModified.push_back(values.newestModified);
    accessed.push_back(values.accessed);
    created.push_back(values.created);
    fileIdentifiers.push_back(values.fileIdentifier);
    classifications.push_back(values.classification);
    markers.push_back(values.markers);
    pendingChildren.push_back(0);
    dirty.push_back(false);
    if (markedDirty)
        markDirty(id);
    return id;
}

ScanTreeStorage::ReservedRows ScanTreeStorage::reserveRows(std::size_t count,
                                                          std::optional<std::size_t> nameRunBytes) {
    ReservedRows rows{.first = NodeID(static_cast<std::uint32_t>(this->count())),
                      .count = count,
                      .nameRun = nameRunBytes ? std::optional(nameBytes.reserve(*nameRunBytes)) : std::nullopt,
                      .names = names.extend(count),
                      .parents = parents.extend(count),
                      .firstChild = firstChild.extend(count),
                      .nextSibling = nextSibling.extend(count),
                      .flags = flags.extend(count),
                      .states = states.extend(count),
                      .logical = logical.extend(count),
                      .allocated = allocated.extend(count),
                      .fileCounts = fileCounts.extend(count),
                      .directoryCounts = directoryCounts.extend(count),
                      .childCounts = childCounts.extend(count),
                      .modified = modified.extend(count),
                      .newestModified = newestModified.extend(count),
                      .accessed = accessed.extend(count),
                      .created = created.extend(count),
                      .fileIdentifiers = fileIdentifiers.extend(count),
                      .classifications = classifications.extend(count),
                      .markers = markers.extend(count),
                      .pendingChildren = pendingChildren.extend(count)};
    dirty.extend(count);
    return rows;
}

void ScanTreeStorage::fillRows(const ReservedRows& rows, std::span<const NodeInsertion> entries,
                               NodeID parent, NodeID sibling) {
    const auto of = [&entries](auto field) {
        return [&entries, field](std::size_t i) { return field(entries[i]); };
    };
    const auto file = [&](std::size_t i) { return !entries[i].isDirectory(); };
    if (rows.nameRun) {
        std::size_t offset = 0;
        rows.names.fill([&](std::size_t i) {
            const auto name = entries[i].name;
            std::memcpy(rows.nameRun->bytes + offset, name.data(), name.size());
            const auto handle = NameArena::handleIn(*rows.nameRun, offset, name.size());
            offset += name.size();
            return handle;
        });
    } else {
        rows.names.fill([&](std::size_t i) { return nameBytes.store(entries[i].name); });
    }
    rows.parents.fill([&](std::size_t) { return parent; });
    rows.firstChild.fill([](std::size_t) { return none; });
    rows.nextSibling.fill([&](std::size_t i) {
        return i == 0 ? sibling : NodeID(rows.first.rawValue + static_cast<std::uint32_t>(i) - 1);
    });
    rows.flags.fill(of([](const NodeInsertion& entry) { return entry.flags; }));
    rows.states.fill(of([](const NodeInsertion& entry) { return entry.state; }));
    rows.logical.fill([&](std::size_t i) { return file(i) ? entries[i].logicalSize : 0; });
    rows.allocated.fill([&](std::size_t i) { return file(i) ? entries[i].allocatedSize : 0; });
    rows.fileCounts.fill([&](std::size_t i) { return file(i) ? 1 : 0; });
    rows.directoryCounts.fill([](std::size_t) { return 0; });
    rows.childCounts.fill([](std::size_t) { return 0; });
    rows.modified.fill(of([](const NodeInsertion& entry) { return entry.modified; }));
    rows.newestModified.fill(of([](const NodeInsertion& entry) { return entry.modified; }));
    rows.accessed.fill(of([](const NodeInsertion& entry) { return entry.accessed; }));
    rows.created.fill(of([](const NodeInsertion& entry) { return entry.created; }));
    rows.fileIdentifiers.fill(of([](const NodeInsertion& entry) { return entry.fileIdentifier; }));
    rows.classifications.fill(of([](const NodeInsertion& entry) { return entry.classification; }));
    rows.markers.fill([](std::size_t) { return ProjectMarkers{}; });
    rows.pendingChildren.fill([](std::size_t) { return 0; });
}

void ScanTreeStorage::reserve(std::size_t nodes) {
    names.reserve(nodes);
    parents.reserve(nodes);
    firstChild.reserve(nodes);
    nextSibling.reserve(nodes);
    flags.reserve(nodes);
    states.reserve(nodes);
    logical.reserve(nodes);
    allocated.reserve(nodes);
    fileCounts.reserve(nodes);
    directoryCounts.reserve(nodes);
    childCounts.reserve(nodes);
    modified.reserve(nodes);
    newestModified.reserve(nodes);
    accessed.reserve(nodes);
    created.reserve(nodes);
    fileIdentifiers.reserve(nodes);
    classifications.reserve(nodes);
    markers.reserve(nodes);
    pendingChildren.reserve(nodes);
    dirty.reserve(nodes);
}

std::uint64_t ScanTreeStorage::missingSpares() const {
    if (count() < ChunkedColumn<NodeID>::chunkSize)
        return 0;
    std::uint64_t missing = nameBytes.hasSpare() ? 0 : namesBit;
    forEachColumn([&](auto column, std::uint64_t bit) {
        if (!(this->*column).hasSpare())
            missing |= bit;
    });
    return missing;
}

ScanTreeStorage::Room ScanTreeStorage::prepareRoom(std::uint64_t missing) {
    Room room;
    forEachColumn([&](auto column, std::uint64_t bit) {
        if ((missing & bit) == 0)
            return;
        using Column = std::remove_reference_t<decltype(std::declval<ScanTreeStorage&>().*column)>;
        // Shared only because std::function wants a copyable target; it is handed over once.
        room.columns.emplace_back([column, chunk = std::make_shared<typename Column::Chunk>(
                                               Column::preparedChunk())](ScanTreeStorage& storage) {
            (storage.*column).addSpare(std::move(*chunk));
        });
    });
    if (missing & namesBit)
        room.nameBlock = NameArena::preparedBlock();
    return room;
}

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
