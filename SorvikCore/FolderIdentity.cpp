/*
 * Writes a folder's identity to JSON and reads it back; device and inode are required, the birth
 * time is not.
 */
#include "SorvikCore/FolderIdentity.hpp"

namespace sorvik {

void to_json(Json& json, const FolderIdentity& identity) {
    json = Json{
        {"device", identity.device},
        {"inode", identity.inode},
    };
    json::putOptional(json, "birthTime", identity.birthTime);
}

void from_json(const Json& json, FolderIdentity& identity) {
    json::requireObject(json, "FolderIdentity");
    // A failing key leaves the identity as it was, since the new one is built first.
    identity = FolderIdentity{
        .device = json::required<std::uint64_t>(json, "device"),
        .inode = json::required<std::uint64_t>(json, "inode"),
        .birthTime = json::optional<Date>(json, "birthTime"),
    };
}

} // namespace sorvik
