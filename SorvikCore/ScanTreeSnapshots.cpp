// Removal, reopening for a rescan, draining changed rows for storage and rebuilding from rows.
#include "SorvikCore/PageMapping.hpp"
#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/ScanTree.hpp"
#include "SorvikCore/ScanTreeError.hpp"

#include <algorithm>

namespace sorvik {

namespace {

// Whether a stored name, joined to its folder's path, names one entry of that folder and nothing
// else: a name of "..", "/" or a NUL would make the node's path point elsewhere. The root's name
// is never joined, and a small-items node has none.
bool isEntryName(std::string_view name, bool root, bool smallItems) {
    constexpr std::string_view nul{"\0", 1};
    if (root)
        return name.find(nul) == std::string_view::npos;
    if (name.empty())
        return smallItems;
    return name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find(nul) == std::string_view::npos;
}

} // namespace

void ScanTree::removeNode(NodeID id) {
    const auto lock = settledLock();
    auto& s = storage_;
    if (id == NodeID::root || !s.contains(id) || s.flags[id.rawValue].contains(NodeFlags::removed))
        return;
    // The totals it takes away from its ancestors must be all they hold of it.
    publishAllLocked();
    removeSubtree(id);
    ++s.mutationGeneration;
}

void ScanTree::removeSubtree(NodeID id) {
    auto& s = storage_;
    const auto n = id.rawValue;

    // The subtree, depth first from the node, children in child-list order.
    std::vector<NodeID> subtree;
    std::vector<NodeID> stack{id};
    std::vector<NodeID> children;
    while (!stack.empty()) {
        const auto node = stack.back();
        stack.pop_back();
        subtree.push_back(node);
        children.clear();
        for (auto child = s.firstChild[node.rawValue]; child != ScanTreeStorage::none;
             child = s.nextSibling[child.rawValue])
            children.push_back(child);
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }

    const auto parent = s.parents[n];
    if (parent != ScanTreeStorage::none) {
        const auto logical = s.logical[n];
        const auto allocated = s.allocated[n];
        const auto files = s.fileCounts[n];
        const auto directories =
            (s.flags[n].contains(NodeFlags::directory) ? 1 : 0) + std::int64_t{s.directoryCounts[n]};
        // An ancestor's newest time stays as it is: it is not recomputed, and a real date before 2001
        // is no reason to clear it.
        for (auto ancestor = parent; ancestor != ScanTreeStorage::none;
             ancestor = s.parents[ancestor.rawValue]) {
            const auto a = ancestor.rawValue;
            s.logical[a] = saturatingSubtract(s.logical[a], logical);
            s.allocated[a] = saturatingSubtract(s.allocated[a], allocated);
            s.fileCounts[a] = limitedCount(std::int64_t{s.fileCounts[a]} - files);
            s.directoryCounts[a] = limitedCount(s.directoryCounts[a] - directories);
            s.markDirty(ancestor);
        }

        const std::int64_t share = s.flags[n].contains(NodeFlags::smallItems) ? files : 1;
        s.childCounts[parent.rawValue] =
            limitedCount(std::max<std::int64_t>(s.childCounts[parent.rawValue] - share, 0));
        unlinkChild(id, parent);

        const auto unfinishedDirectories = std::count_if(subtree.begin(), subtree.end(), [&](NodeID node) {
            return s.flags[node.rawValue].contains(NodeFlags::directory) &&
                   !sorvik::isFinished(s.states[node.rawValue]);
        });
        s.pendingDirectoryTotal = std::max<std::int64_t>(s.pendingDirectoryTotal - unfinishedDirectories, 0);

        if (!sorvik::isFinished(s.states[n])) {
            s.states[n] = ScanState::partial;
            auto& pending = s.pendingChildren[parent.rawValue];
            pending = std::max(pending - 1, 0);
            if (pending == 0 && s.states[parent.rawValue] == ScanState::scanning)
                markFinished(parent, ScanState::complete);
        }
    }

    for (const auto node : subtree) {
        const auto i = node.rawValue;
        if (countsInCategories(node))
            adjustCategoryTotals(node, -1);
        s.flags[i] |= NodeFlags::removed;
        if (!sorvik::isFinished(s.states[i]))
            s.states[i] = ScanState::partial;
        s.markDirty(node);
    }
}

void ScanTree::unlinkChild(NodeID child, NodeID parent) {
    auto& s = storage_;
    auto& first = s.firstChild[parent.rawValue];
    if (first == child) {
        first = s.nextSibling[child.rawValue];
        return;
    }
    for (auto node = first; node != ScanTreeStorage::none; node = s.nextSibling[node.rawValue]) {
        if (s.nextSibling[node.rawValue] == child) {
            s.nextSibling[node.rawValue] = s.nextSibling[child.rawValue];
            return;
        }
    }
}

bool ScanTree::reopenDirectory(NodeID id) {
    const auto lock = settledLock();
    auto& s = storage_;
    const auto d = id.rawValue;
    if (!s.contains(id) || !s.flags[d].contains(NodeFlags::directory) ||
        s.flags[d].contains(NodeFlags::removed) || !sorvik::isFinished(s.states[d]))
        return false;
    publishAllLocked();

    for (auto child = s.firstChild[d]; child != ScanTreeStorage::none;) {
        const auto next = s.nextSibling[child.rawValue];
        removeSubtree(child);
        child = next;
    }
    // What it still counts are the entries it named but could not examine: they leave it and its
    // ancestors too, and the new listing counts them again if they are still there.
    if (const std::int64_t files = s.fileCounts[d], folders = s.directoryCounts[d];
        files != 0 || folders != 0) {
        for (auto node = id; node != ScanTreeStorage::none; node = s.parents[node.rawValue]) {
            const auto n = node.rawValue;
            s.fileCounts[n] = limitedCount(s.fileCounts[n] - files);
            s.directoryCounts[n] = limitedCount(s.directoryCounts[n] - folders);
            s.markDirty(node);
        }
    }
    s.childCounts[d] = 0;
    s.markers[d] = ProjectMarkers();
    // Listed again, it is judged by its new listing.
    listedInPart_.erase(id);
    s.states[d] = ScanState::pending;
    s.pendingChildren[d] = 0;
    ++s.pendingDirectoryTotal;

    for (auto ancestor = s.parents[d]; ancestor != ScanTreeStorage::none;
         ancestor = s.parents[ancestor.rawValue]) {
        const auto a = ancestor.rawValue;
        s.pendingChildren[a] = saturatingAdd(s.pendingChildren[a], 1);
        if (!sorvik::isFinished(s.states[a]))
            break;
        s.states[a] = ScanState::scanning;
        ++s.pendingDirectoryTotal;
        s.markDirty(ancestor);
    }
    s.markDirty(id);
    ++s.mutationGeneration;
    return true;
}

PersistedNode ScanTree::persistedNode(NodeID id) const {
    const auto& s = storage_;
    const auto i = id.rawValue;
    return PersistedNode{
        .id = i,
        .parentID = s.parents[i].rawValue,
        .name = std::string(s.nameBytes.name(s.names[i])),
        .flags = s.flags[i],
        .state = s.states[i],
        .logicalSize = s.logical[i],
        .allocatedSize = s.allocated[i],
        .fileCount = s.fileCounts[i],
        .directoryCount = s.directoryCounts[i],
        .childCount = s.childCounts[i],
        .modified = s.modified[i],
        .newestModified = s.newestModified[i],
        .accessed = s.accessed[i],
        .created = s.created[i],
        .fileIdentifier = s.fileIdentifiers[i],
        .classification = s.classifications[i],
        .markers = s.markers[i],
    };
}

std::vector<PersistedNode> ScanTree::drainDirtyNodes() {
    ChunkedColumn<NodeID> marked;
    {
        // Settled, since an insertion marks its rows before it writes them.
        const auto lock = settledLock();
        std::swap(marked, storage_.dirtyList);
    }
    // The rows' memory is touched before any lock is taken, and the rows are filled a bounded run
    // at a time, so inserting threads never wait for a whole drain of a large scan. A node of the
    // list stays marked until its run, so a change made meanwhile lands in its row, not in a second
    // one.
    std::vector<PersistedNode> rows;
    PageMapping::reserveMapped(rows, marked.size());
    rows.resize(marked.size());
    for (std::size_t start = 0; start < marked.size(); start += drainRun) {
        const auto end = std::min(marked.size(), start + drainRun);
        const std::lock_guard lock(mutex_);
        for (auto i = start; i < end; ++i) {
            const auto id = marked[i];
            storage_.dirty[id.rawValue] = false;
            rows[i] = persistedNode(id);
        }
    }
    return rows;
}

std::size_t ScanTree::dirtyNodeCount() const {
    const std::lock_guard lock(mutex_);
    return storage_.dirtyList.size();
}

void ScanTree::requeueDrained(std::span<const PersistedNode> rows) {
    const auto lock = settledLock();
    for (const auto& row : rows)
        if (storage_.contains(NodeID(row.id)))
            storage_.markDirty(NodeID(row.id));
}

std::vector<PersistedNode> ScanTree::allPersistedNodes() const {
    const auto lock = settledLock();
    std::vector<PersistedNode> rows;
    PageMapping::reserveMapped(rows, storage_.count());
    for (std::size_t i = 0; i < storage_.count(); ++i)
        rows.push_back(persistedNode(NodeID(static_cast<std::uint32_t>(i))));
    return rows;
}

ScanTree::ScanTree(std::string_view rootPath, std::span<const PersistedNode> rows)
    : rootPath_(PathUtilities::normalize(rootPath)) {
    storage_.reserve(rows.size());
    attachRows(rows);
    if (storage_.count() == 0)
        throw ScanTreeError::invalidSnapshot("Missing root node");
}

ScanTree::ScanTree(std::string_view rootPath, const std::function<void(const RowRuns& attach)>& read)
    : rootPath_(PathUtilities::normalize(rootPath)) {
    read([this](std::span<const PersistedNode> rows) { attachRows(rows); });
    if (storage_.count() == 0)
        throw ScanTreeError::invalidSnapshot("Missing root node");
}

void ScanTree::attachRows(std::span<const PersistedNode> rows) {
    for (const auto& row : rows) {
        const auto i = storage_.count();
        if (i == 0 && (row.id != 0 || row.parentID != NodeID::absentRawValue))
            throw ScanTreeError::invalidSnapshot("Missing root node");
        if (row.id != i)
            throw ScanTreeError::invalidSnapshot("Non-dense node identifiers");
        if (row.parentID != NodeID::absentRawValue && row.parentID >= row.id)
            throw ScanTreeError::invalidSnapshot("Parent must precede child");
        if (!isEntryName(row.name, i == 0, row.flags.contains(NodeFlags::smallItems)))
            throw ScanTreeError::invalidSnapshot("Invalid node name");
        attachRow(row);
    }
}

void ScanTree::attachRow(const PersistedNode& row) {
    auto& s = storage_;
    const NodeID parent(row.parentID);
    const bool attached = parent != ScanTreeStorage::none && !row.flags.contains(NodeFlags::removed);
    const auto state = sorvik::isFinished(row.state) ? row.state : ScanState::partial;
    const auto id = s.append({.name = row.name,
                              .parent = parent,
                              .flags = row.flags,
                              .state = state,
                              .logical = row.logicalSize,
                              .allocated = row.allocatedSize,
                              .fileCount = row.fileCount,
                              .directoryCount = row.directoryCount,
                              .childCount = row.childCount,
                              .modified = row.modified,
                              .newestModified = row.newestModified,
                              .accessed = row.accessed,
                              .created = row.created,
                              .fileIdentifier = row.fileIdentifier,
                              .classification = row.classification,
                              .markers = row.markers},
                             attached ? s.firstChild[parent.rawValue] : ScanTreeStorage::none, false);
    if (attached)
        s.firstChild[parent.rawValue] = id;
    if (countsInCategories(id))
        adjustCategoryTotals(id, +1);
    // A folder stored partial with entries was listed in part or cut short: the rows do not say
    // which, and neither was read whole, so a rescan below it leaves it partial, as in the tree
    // that was saved, until it is listed again.
    if (state == ScanState::partial && row.childCount != 0 && row.flags.contains(NodeFlags::directory) &&
        !row.flags.contains(NodeFlags::removed))
        listedInPart_.insert(id);
}

} // namespace sorvik
