// Creation, insertion of listings with the roll-up of totals, the finishing cascade and
// classification changes.
#include "SorvikCore/ScanTree.hpp"

#include "SorvikCore/PathUtilities.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <new>
#include <optional>
#include <stdexcept>

namespace sorvik {

ScanTree::ScanTree(std::string_view rootPath, CompactClassification rootClassification, double rootModified)
    : rootPath_(PathUtilities::normalize(rootPath)) {
    storage_.append({.name = PathUtilities::lastComponent(rootPath_),
                     .parent = ScanTreeStorage::none,
                     .flags = NodeFlags::directory,
                     .state = ScanState::pending,
                     .logical = 0,
                     .allocated = 0,
                     .fileCount = 0,
                     .directoryCount = 0,
                     .childCount = 0,
                     .modified = rootModified,
                     .newestModified = rootModified,
                     .accessed = 0,
                     .created = 0,
                     .fileIdentifier = 0,
                     .classification = rootClassification,
                     .markers = {}},
                    ScanTreeStorage::none, true);
    storage_.pendingDirectoryTotal = 1;
}

// What a listing's entries add to their folder and to the category totals, summed before the lock
// is taken. Sizes are never negative, so summing them first saturates where adding each would.
struct ScanTree::ListingTotals {
    std::int64_t directories = 0;
    std::int64_t pendingDirectories = 0;
    std::int64_t files = 0;
    std::int64_t logical = 0;
    std::int64_t allocated = 0;
    double newest = 0;
    std::size_t groups = 0; // small-items groups that become nodes
    std::size_t nameBytes = 0;
    bool namesFitARun = true;
    std::uint32_t categoriesUsed = 0; // one bit per category slot
    std::array<std::int64_t, ScanTreeStorage::categorySlots> categoryAllocated{};
    std::array<std::int64_t, ScanTreeStorage::categorySlots> categoryLogical{};
    std::array<std::int64_t, ScanTreeStorage::categorySlots> categoryItems{};

    static_assert(ScanTreeStorage::categorySlots <= 32);

    explicit ListingTotals(const DirectoryListing& listing) {
        for (const auto& group : listing.smallItems)
            groups += group.count > 0 ? 1 : 0;
        for (const auto& entry : listing.entries) {
            nameBytes += entry.name.size();
            namesFitARun = namesFitARun && entry.name.size() <= NameArena::longestRunName;
            if (entry.isDirectory()) {
                ++directories;
                pendingDirectories += entry.state == ScanState::pending ? 1 : 0;
                continue;
            }
            ++files;
            logical = saturatingAdd(logical, entry.logicalSize);
            allocated = saturatingAdd(allocated, entry.allocatedSize);
            newest = laterTime(newest, entry.modified);
            const auto slot = storageCode(entry.classification.category);
            categoriesUsed |= std::uint32_t{1} << slot;
            categoryAllocated[slot] = saturatingAdd(categoryAllocated[slot], entry.allocatedSize);
            categoryLogical[slot] = saturatingAdd(categoryLogical[slot], entry.logicalSize);
            ++categoryItems[slot];
        }
    }
};

std::vector<NodeID> ScanTree::insertListing(const DirectoryListing& listing) {
    const ListingTotals totals(listing);
    const auto count = listing.entries.size();
    std::optional<ScanTreeStorage::ReservedRows> rows;
    NodeID first;
    std::uint64_t missingSpares = 0;
    {
        std::unique_lock lock(mutex_);
        settled_.wait(lock, [&] { return awaiting_ == 0; });
        if (!admitsListing(listing, totals))
            return {};
        if (fillsOutsideTheLock(totals, count)) {
            rows = storage_.reserveRows(count, totals.nameBytes);
            first = rows->first;
            ++filling_;
            groupsToCome_ += totals.groups;
        } else {
            first = appendRowsLocked(listing.entries, listing.directory);
            publishLocked(listing, totals, first);
        }
        missingSpares = claimSpares();
    }
    if (rows) {
        // Writing the rows is most of an insertion: the other threads insert meanwhile.
        storage_.fillRows(*rows, listing.entries, listing.directory, ScanTreeStorage::none);
        const std::lock_guard lock(mutex_);
        if (--filling_ == 0 && awaiting_ != 0)
            settled_.notify_all();
        groupsToCome_ -= totals.groups;
        publishLocked(listing, totals, first);
    }
    // Inserting threads make the next chunks while the others go on inserting; two at once keep
    // ahead of eight threads inserting.
    if (missingSpares != 0)
        prepareSpares(missingSpares);
    std::vector<NodeID> ids(count);
    for (std::size_t i = 0; i < count; ++i)
        ids[i] = NodeID(first.rawValue + static_cast<std::uint32_t>(i));
    return ids;
}

std::unique_lock<std::mutex> ScanTree::settledLock() const {
    std::unique_lock lock(mutex_);
    if (filling_ != 0) {
        ++awaiting_;
        settled_.wait(lock, [&] { return filling_ == 0; });
        if (--awaiting_ == 0)
            settled_.notify_all();
    }
    return lock;
}

std::uint64_t ScanTree::claimSpares() {
    if (preparing_ >= maxPreparing)
        return 0;
    const auto missing = storage_.missingSpares();
    preparing_ += missing != 0 ? 1 : 0;
    return missing;
}

void ScanTree::prepareSpares(std::uint64_t missing) {
    std::optional<ScanTreeStorage::Room> room;
    try {
        room = ScanTreeStorage::prepareRoom(missing);
    } catch (const std::bad_alloc&) {
        // Spares only keep work out of the lock: without them the columns grow when they must.
    }
    const std::lock_guard lock(mutex_);
    --preparing_;
    if (room)
        storage_.adoptRoom(*room);
}

bool ScanTree::admitsListing(const DirectoryListing& listing, const ListingTotals& totals) {
    const NodeID directory = listing.directory;
    auto& s = storage_;
    if (!s.contains(directory) || s.flags[directory.rawValue].contains(NodeFlags::removed))
        return false;
    if (ScanTreeStorage::maxNodeCount - s.count() - groupsToCome_ >= listing.entries.size() + totals.groups)
        return true;
    // No room for the listing's identifiers: the folder ends as a listing cut short.
    if (s.states[directory.rawValue] == ScanState::pending) {
        markFinished(directory, ScanState::partial);
        ++s.mutationGeneration;
    }
    return false;
}

bool ScanTree::fillsOutsideTheLock(const ListingTotals& totals, std::size_t count) const {
    return count != 0 && count <= ChunkedColumn<NodeID>::chunkSize && storage_.settled() &&
           totals.namesFitARun && totals.nameBytes <= NameArena::blockSize;
}

NodeID ScanTree::appendRowsLocked(std::span<const NodeInsertion> entries, NodeID directory) {
    const NodeID first(static_cast<std::uint32_t>(storage_.count()));
    auto sibling = ScanTreeStorage::none;
    for (std::size_t done = 0; done < entries.size();) {
        const auto piece = entries.subspan(done, std::min(entries.size() - done, ChunkedColumn<NodeID>::chunkSize));
        const auto rows = storage_.reserveRows(piece.size(), std::nullopt);
        storage_.fillRows(rows, piece, directory, sibling);
        sibling = NodeID(rows.first.rawValue + static_cast<std::uint32_t>(piece.size()) - 1);
        done += piece.size();
    }
    return first;
}

void ScanTree::publishLocked(const DirectoryListing& listing, const ListingTotals& totals, NodeID first) {
    auto& s = storage_;
    const NodeID directory = listing.directory;
    const auto d = directory.rawValue;
    const auto count = static_cast<std::uint32_t>(listing.entries.size());
    if (count != 0) {
        s.nextSibling[first.rawValue] = s.firstChild[d];
        s.firstChild[d] = NodeID(first.rawValue + count - 1);
        for (std::uint32_t i = 0; i < count; ++i)
            s.dirty[first.rawValue + i] = true;
        s.dirtyList.append(count, [&](std::size_t i) { return NodeID(first.rawValue + static_cast<std::uint32_t>(i)); });
    }
    s.pendingChildren[d] = limitedCount(std::int64_t{s.pendingChildren[d]} + totals.pendingDirectories);
    s.pendingDirectoryTotal += totals.pendingDirectories;
    for (auto used = totals.categoriesUsed; used != 0; used &= used - 1) {
        const auto slot = static_cast<std::size_t>(std::countr_zero(used));
        s.categoryAllocated[slot] = saturatingAdd(s.categoryAllocated[slot], totals.categoryAllocated[slot]);
        s.categoryLogical[slot] = saturatingAdd(s.categoryLogical[slot], totals.categoryLogical[slot]);
        s.categoryItems[slot] = saturatingAdd(s.categoryItems[slot], totals.categoryItems[slot]);
    }

    std::int64_t files = totals.files;
    std::int64_t smallItemCount = 0;
    std::int64_t logical = totals.logical;
    std::int64_t allocated = totals.allocated;
    double newest = totals.newest;
    for (const auto& group : listing.smallItems) {
        if (group.count <= 0)
            continue;
        const auto id = s.append({.name = {},
                                  .parent = directory,
                                  .flags = NodeFlags::smallItems,
                                  .state = ScanState::complete,
                                  .logical = group.logicalSize,
                                  .allocated = group.allocatedSize,
                                  .fileCount = limitedCount(group.count),
                                  .directoryCount = 0,
                                  .childCount = 0,
                                  .modified = group.newestModified,
                                  .newestModified = group.newestModified,
                                  .accessed = 0,
                                  .created = 0,
                                  .fileIdentifier = 0,
                                  .classification = group.classification,
                                  .markers = {}},
                                 s.firstChild[d], true);
        s.firstChild[d] = id;
        smallItemCount = saturatingAdd(smallItemCount, group.count);
        files = saturatingAdd<std::int64_t>(files, limitedCount(group.count));
        logical = saturatingAdd(logical, group.logicalSize);
        allocated = saturatingAdd(allocated, group.allocatedSize);
        newest = laterTime(newest, group.newestModified);
        adjustCategoryTotals(id, +1);
    }

    s.childCounts[d] = limitedCount(saturatingAdd(std::int64_t{count}, smallItemCount));
    s.markers[d] = listing.markers;
    if (listing.refinedClassification)
        replaceClassification(directory, *listing.refinedClassification);
    if (s.states[d] == ScanState::pending)
        s.states[d] = ScanState::scanning;

    const auto propagated = listing.propagatingFlags & NodeFlags::propagating;
    for (auto node = directory; node != ScanTreeStorage::none; node = s.parents[node.rawValue]) {
        const auto n = node.rawValue;
        s.logical[n] = saturatingAdd(s.logical[n], logical);
        s.allocated[n] = saturatingAdd(s.allocated[n], allocated);
        s.fileCounts[n] = limitedCount(s.fileCounts[n] + files);
        s.directoryCounts[n] = limitedCount(s.directoryCounts[n] + totals.directories);
        s.newestModified[n] = laterTime(s.newestModified[n], newest);
        s.flags[n] |= propagated;
        s.markDirty(node);
    }

    if (s.pendingChildren[d] == 0 && s.states[d] == ScanState::scanning)
        markFinished(directory, ScanState::complete);
    ++s.mutationGeneration;
}

void ScanTree::markFinished(NodeID id, ScanState state) {
    auto& s = storage_;
    for (auto node = id;;) {
        s.states[node.rawValue] = state;
        s.pendingChildren[node.rawValue] = 0;
        s.pendingDirectoryTotal = std::max<std::int64_t>(s.pendingDirectoryTotal - 1, 0);
        s.markDirty(node);

        const auto parent = s.parents[node.rawValue];
        if (parent == ScanTreeStorage::none)
            return;
        auto& pending = s.pendingChildren[parent.rawValue];
        pending = std::max(pending - 1, 0);
        if (pending != 0 || s.states[parent.rawValue] != ScanState::scanning)
            return;
        node = parent;
        state = ScanState::complete;
    }
}

void ScanTree::finishDirectory(NodeID id, ScanState state, NodeFlags added) {
    if (!sorvik::isFinished(state) || state == ScanState::complete)
        throw std::invalid_argument("a directory that was never listed finishes as partial, inaccessible "
                                    "or skipped");
    const auto lock = settledLock();
    auto& s = storage_;
    if (!s.contains(id) || s.states[id.rawValue] != ScanState::pending)
        return;
    s.flags[id.rawValue] |= added;
    markFinished(id, state);
    ++s.mutationGeneration;
}

void ScanTree::cancelUnfinished() {
    const auto lock = settledLock();
    auto& s = storage_;
    bool changed = s.pendingDirectoryTotal != 0;
    for (std::size_t i = 0; i < s.count(); ++i) {
        // A finished folder may still count subfolders of a listing that came after it finished;
        // those are settled here too, so nothing is left to wait for.
        s.pendingChildren[i] = 0;
        if (sorvik::isFinished(s.states[i]))
            continue;
        s.states[i] = ScanState::partial;
        s.markDirty(NodeID(static_cast<std::uint32_t>(i)));
        changed = true;
    }
    s.pendingDirectoryTotal = 0;
    if (changed)
        ++s.mutationGeneration;
}

void ScanTree::setClassification(NodeID id, CompactClassification classification) {
    const auto lock = settledLock();
    auto& s = storage_;
    if (!s.contains(id) || s.classifications[id.rawValue] == classification)
        return;
    replaceClassification(id, classification);
    s.markDirty(id);
    ++s.mutationGeneration;
}

void ScanTree::replaceClassification(NodeID id, CompactClassification classification) {
    const bool counted = countsInCategories(id);
    if (counted)
        adjustCategoryTotals(id, -1);
    storage_.classifications[id.rawValue] = classification;
    if (counted)
        adjustCategoryTotals(id, +1);
}

bool ScanTree::countsInCategories(NodeID id) const {
    const auto flags = storage_.flags[id.rawValue];
    return !flags.contains(NodeFlags::directory) && !flags.contains(NodeFlags::removed);
}

void ScanTree::adjustCategoryTotals(NodeID id, int sign) {
    auto& s = storage_;
    const auto slot = storageCode(s.classifications[id.rawValue].category);
    const auto i = id.rawValue;
    if (sign > 0) {
        s.categoryAllocated[slot] = saturatingAdd(s.categoryAllocated[slot], s.allocated[i]);
        s.categoryLogical[slot] = saturatingAdd(s.categoryLogical[slot], s.logical[i]);
        s.categoryItems[slot] = saturatingAdd<std::int64_t>(s.categoryItems[slot], s.fileCounts[i]);
    } else {
        s.categoryAllocated[slot] = saturatingSubtract(s.categoryAllocated[slot], s.allocated[i]);
        s.categoryLogical[slot] = saturatingSubtract(s.categoryLogical[slot], s.logical[i]);
        s.categoryItems[slot] = saturatingSubtract<std::int64_t>(s.categoryItems[slot], s.fileCounts[i]);
    }
}

std::uint64_t ScanTree::generation() const {
    const std::lock_guard lock(mutex_);
    return storage_.mutationGeneration;
}

bool ScanTree::isFinished() const {
    return sorvik::isFinished(rootState());
}

std::int64_t ScanTree::pendingDirectoryCount() const {
    const std::lock_guard lock(mutex_);
    return storage_.pendingDirectoryTotal;
}

std::size_t ScanTree::storageBytes() const {
    const std::lock_guard lock(mutex_);
    return storage_.capacityBytes();
}

} // namespace sorvik
