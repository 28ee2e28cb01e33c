// Whether the application may read the protected folders, as the scanning engine's probe reports it.
// Written as its case name.
#pragma once

#include "SorvikCore/EnumTable.hpp"
#include "SorvikCore/Json.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace sorvik {

enum class PermissionStatus {
    granted,       // a protected folder could be opened
    denied,        // the system refused the protected folders
    notDetermined, // the probe gave no answer
    notApplicable, // the question does not apply
};

inline constexpr EnumTable<PermissionStatus, 4> permissionStatusTable{
    {"granted", "denied", "notDetermined", "notApplicable"}};

constexpr std::string_view rawValue(PermissionStatus status) {
    return permissionStatusTable.name(status);
}

// Exact, case-sensitive match of a case name.
constexpr std::optional<PermissionStatus> permissionStatusFromRawValue(std::string_view text) {
    return permissionStatusTable.parse(text);
}

inline void to_json(Json& json, PermissionStatus status) {
    json = rawValue(status);
}

inline void from_json(const Json& json, PermissionStatus& status) {
    status = permissionStatusTable.decode(json::decode<std::string>(json));
}

} // namespace sorvik
