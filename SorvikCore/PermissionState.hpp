// What the application may read: the full-disk-access status, the folders the user granted and
// whether it runs in the sandbox. Computed afresh whenever the permission screens refresh.
#pragma once

#include "SorvikCore/Json.hpp"
#include "SorvikCore/PermissionStatus.hpp"

#include <string>
#include <vector>

namespace sorvik {

struct PermissionState {
    PermissionStatus fullDiskAccess = PermissionStatus::notDetermined;
    std::vector<std::string> bookmarkedFolders; // the normalised paths that key the stored bookmarks
    bool isSandboxed = false;

    friend bool operator==(const PermissionState&, const PermissionState&) = default;
};

void to_json(Json& json, const PermissionState& state);
// Strict: all three keys are required.
void from_json(const Json& json, PermissionState& state);

} // namespace sorvik
