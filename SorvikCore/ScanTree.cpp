// Creation, insertion of listings with the roll-up of totals, the finishing cascade and
// classification changes.
#include "SorvikCore/ScanTree.hpp"

#include "SorvikCore/PathUtilities.hpp"

#include <algorithm>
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

std::vector<NodeID> ScanTree::insertListing(const DirectoryListing& listing) {
    std::vector<NodeID> ids;
    ids.reserve(listing.entries.size());
    std::uint64_t missingSpares = 0;
    {
        const std::lock_guard lock(mutex_);
        insertLocked(listing, ids);
        if (preparing_ < maxPreparing) {
            missingSpares = storage_.missingSpares();
            preparing_ += missingSpares != 0 ? 1 : 0;
        }
    }
    // Inserting threads make the next chunks while the others go on inserting; two at once keep
    // ahead of eight threads inserting.
    if (missingSpares != 0)
        prepareSpares(missingSpares);
    return ids;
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

void ScanTree::insertLocked(const DirectoryListing& listing, std::vector<NodeID>& ids) {
    const NodeID directory = listing.directory;
    auto& s = storage_;
    if (!s.contains(directory) || s.flags[directory.rawValue].contains(NodeFlags::removed))
        return;

    std::size_t groups = 0;
    for (const auto& group : listing.smallItems)
        groups += group.count > 0 ? 1 : 0;
    if (ScanTreeStorage::maxNodeCount - s.count() < listing.entries.size() + groups) {
        // No room for the listing's identifiers: the folder ends as a listing cut short.
        if (s.states[directory.rawValue] != ScanState::pending)
            return;
        markFinished(directory, ScanState::partial);
        ++s.mutationGeneration;
        return;
    }

    std::int64_t directories = 0;
    std::int64_t files = 0;
    std::int64_t smallItemCount = 0;
    std::int64_t logical = 0;
    std::int64_t allocated = 0;
    double newest = 0;

    const auto first = s.appendEntries(listing.entries, directory, s.firstChild[directory.rawValue]).rawValue;
    if (!listing.entries.empty())
        s.firstChild[directory.rawValue] =
            NodeID(first + static_cast<std::uint32_t>(listing.entries.size()) - 1);
    for (std::size_t i = 0; i < listing.entries.size(); ++i) {
        const auto& entry = listing.entries[i];
        const NodeID id(first + static_cast<std::uint32_t>(i));
        ids.push_back(id);
        if (entry.isDirectory()) {
            ++directories;
            if (entry.state == ScanState::pending) {
                s.pendingChildren[directory.rawValue] =
                    saturatingAdd(s.pendingChildren[directory.rawValue], 1);
                ++s.pendingDirectoryTotal;
            }
        } else {
            ++files;
            logical = saturatingAdd(logical, entry.logicalSize);
            allocated = saturatingAdd(allocated, entry.allocatedSize);
            newest = laterTime(newest, entry.modified);
            adjustCategoryTotals(id, +1);
        }
    }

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
                                 s.firstChild[directory.rawValue], true);
        s.firstChild[directory.rawValue] = id;
        smallItemCount = saturatingAdd(smallItemCount, group.count);
        files = saturatingAdd<std::int64_t>(files, limitedCount(group.count));
        logical = saturatingAdd(logical, group.logicalSize);
        allocated = saturatingAdd(allocated, group.allocatedSize);
        newest = laterTime(newest, group.newestModified);
        adjustCategoryTotals(id, +1);
    }

    const auto d = directory.rawValue;
    s.childCounts[d] =
        limitedCount(saturatingAdd(static_cast<std::int64_t>(listing.entries.size()), smallItemCount));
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
        s.directoryCounts[n] = limitedCount(s.directoryCounts[n] + directories);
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
    const std::lock_guard lock(mutex_);
    auto& s = storage_;
    if (!s.contains(id) || s.states[id.rawValue] != ScanState::pending)
        return;
    s.flags[id.rawValue] |= added;
    markFinished(id, state);
    ++s.mutationGeneration;
}

void ScanTree::cancelUnfinished() {
    const std::lock_guard lock(mutex_);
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
    const std::lock_guard lock(mutex_);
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
