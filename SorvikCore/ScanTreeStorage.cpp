#include "SorvikCore/ScanTreeStorage.hpp"

namespace sorvik {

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
