/*
 * Converts one stored node row to and from a JSON object, with one key per field. The two
 * functions spell out the same key names separately, so a key renamed in only one of them makes
 * rows written here unreadable.
 */
#include "SorvikCore/PersistedNode.hpp"

namespace sorvik {

void to_json(Json& json, const PersistedNode& node) {
    // Each element is a pair that starts with a string, which makes the braces build an object and
    // not an array.
    json = Json{
        {"id", node.id},
        {"parentID", node.parentID},
        {"name", node.name},
        {"flags", node.flags},
        {"state", node.state},
        {"logicalSize", node.logicalSize},
        {"allocatedSize", node.allocatedSize},
        {"fileCount", node.fileCount},
        {"directoryCount", node.directoryCount},
        {"childCount", node.childCount},
        {"modified", node.modified},
        {"newestModified", node.newestModified},
        {"accessed", node.accessed},
        {"created", node.created},
        {"fileIdentifier", node.fileIdentifier},
        {"classification", node.classification},
        {"markers", node.markers},
    };
}

void from_json(const Json& json, PersistedNode& node) {
    // Turns away anything but an object before the first key is looked up.
    json::requireObject(json, "PersistedNode");
    // The whole row is built before it is assigned, so a read that throws leaves the caller's node
    // as it was. Designated initializers must keep the order in which the struct declares its
    // fields.
    node = PersistedNode{
        .id = json::required<std::uint32_t>(json, "id"),
        .parentID = json::required<std::uint32_t>(json, "parentID"),
        .name = json::required<std::string>(json, "name"),
        .flags = json::required<NodeFlags>(json, "flags"),
        .state = json::required<ScanState>(json, "state"),
        .logicalSize = json::required<std::int64_t>(json, "logicalSize"),
        .allocatedSize = json::required<std::int64_t>(json, "allocatedSize"),
        .fileCount = json::required<std::int32_t>(json, "fileCount"),
        .directoryCount = json::required<std::int32_t>(json, "directoryCount"),
        .childCount = json::required<std::int32_t>(json, "childCount"),
        .modified = json::required<double>(json, "modified"),
        .newestModified = json::required<double>(json, "newestModified"),
        .accessed = json::required<double>(json, "accessed"),
        .created = json::required<double>(json, "created"),
        .fileIdentifier = json::required<std::uint64_t>(json, "fileIdentifier"),
        .classification = json::required<CompactClassification>(json, "classification"),
        .markers = json::required<ProjectMarkers>(json, "markers"),
    };
}

} // namespace sorvik
