/*
 * Converts an identity to and from a flat JSON object.
 */
#include "SorvikScanner/FileSystemIdentity.hpp"

namespace sorvik {

void to_json(Json& json, const FileSystemIdentity& identity) {
    // Replaces the whole value, so further keys must be added afterwards, as FolderBookmark::data
    // does with the path.
    json = Json{{"device", identity.device}, {"fileIdentifier", identity.fileIdentifier}};
}

void from_json(const Json& json, FileSystemIdentity& identity) {
    json::requireObject(json, "FileSystemIdentity");
    identity.device = json::required<std::uint64_t>(json, "device");
    identity.fileIdentifier = json::required<std::uint64_t>(json, "fileIdentifier");
}

} // namespace sorvik
