/*
 * Converts the permission state to and from a JSON object with three keys.
 */
#include "SorvikCore/PermissionState.hpp"

namespace sorvik {

void to_json(Json& json, const PermissionState& state) {
    json = Json{
        {"fullDiskAccess", state.fullDiskAccess},
        {"bookmarkedFolders", state.bookmarkedFolders},
        {"isSandboxed", state.isSandboxed},
    };
}

void from_json(const Json& json, PermissionState& state) {
    json::requireObject(json, "PermissionState");
    // The new value is built in full before it is assigned, so an exception while decoding a key
    // leaves the caller's state unchanged.
    state = PermissionState{
        .fullDiskAccess = json::required<PermissionStatus>(json, "fullDiskAccess"),
        .bookmarkedFolders = json::required<std::vector<std::string>>(json, "bookmarkedFolders"),
        .isSandboxed = json::required<bool>(json, "isSandboxed"),
    };
}

} // namespace sorvik
