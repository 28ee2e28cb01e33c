/*
 * Answers questions about a node by following the links between rows: first child and next sibling
 * downwards, parent upwards, until `none` ends the chain. A full record joins the node's own
 * columns with its path and depth, which climb to the root separately, so its cost grows with the
 * depth. The walks index the columns directly; `node` checks the id first and is the entry for ids
 * that may be unknown.
 */
#include "SorvikCore/ScanTreeReader.hpp"

#include "SorvikCore/L10n.hpp"

#include <algorithm>

namespace sorvik {

std::vector<NodeID> ScanTreeReader::children(NodeID id) const {
    std::vector<NodeID> ids;
    for (auto child = columns_.firstChild[id.rawValue]; child != ScanTreeStorage::none;
         child = columns_.nextSibling[child.rawValue])
        ids.push_back(child);
    return ids;
}

std::vector<NodeID> ScanTreeReader::ancestry(NodeID id) const {
    std::vector<NodeID> ids;
    for (auto node = id; node != ScanTreeStorage::none; node = columns_.parents[node.rawValue])
        ids.push_back(node);
    std::reverse(ids.begin(), ids.end());
    return ids;
}

std::int64_t ScanTreeReader::depth(NodeID id) const {
    std::int64_t ancestors = 0;
    for (auto node = columns_.parents[id.rawValue]; node != ScanTreeStorage::none;
         node = columns_.parents[node.rawValue])
        ++ancestors;
    return ancestors;
}

std::string ScanTreeReader::path(NodeID id) const {
    auto node = id;
    // A group has no name of its own, so the climb starts at its folder. The test against `none`
    // keeps a group without a parent from sending `none` into the loop.
    if (flags(node).contains(NodeFlags::smallItems) &&
        columns_.parents[node.rawValue] != ScanTreeStorage::none)
        node = columns_.parents[node.rawValue];

    std::vector<std::string_view> names;
    for (; node != NodeID::root && node != ScanTreeStorage::none; node = columns_.parents[node.rawValue])
        names.push_back(name(node));

    std::string path(rootPath_);
    for (auto component = names.rbegin(); component != names.rend(); ++component) {
        if (component->empty()) // no doubled "/" even for a name the file system would not give
            continue;
        // A root of "/" already ends in the separator: "usr" and "lib" below it give "/usr/lib",
        // while "a" below "/home" gives "/home/a".
        if (path != "/")
            path += '/';
        path += *component;
    }
    return path;
}

std::optional<FileNode> ScanTreeReader::node(NodeID id) const {
    if (!contains(id))
        return std::nullopt;
    const auto nodeFlags = flags(id);
    const auto kind = nodeFlags.kind();
    const auto compact = classification(id);
    // A group's stored name is empty, so its label is made here from its file count, in the
    // singular or plural form.
    return FileNode{
        .id = id,
        .parentID = parent(id),
        .url = path(id),
        .name = kind == NodeKind::smallItems
                    ? L10n::plural("node.smallItems", fileCount(id), "%ld smaller item", "%ld smaller items",
                                   {FormatArgument(fileCount(id))})
                    : std::string(name(id)),
        .kind = kind,
        .flags = nodeFlags,
        .byteSize = logicalSize(id),
        .allocatedByteSize = allocatedSize(id),
        .childCount = childCount(id),
        .fileCount = fileCount(id),
        .modifiedAt = modified(id),
        .newestModifiedAt = newestModified(id),
        .accessedAt = accessed(id),
        .createdAt = created(id),
        .category = compact.category,
        .compactClassification = compact,
        .classification = std::nullopt,
        .isProtected = compact.safety == SafetyLevel::protected_,
        .scanState = state(id),
        .depth = depth(id),
    };
}

} // namespace sorvik
