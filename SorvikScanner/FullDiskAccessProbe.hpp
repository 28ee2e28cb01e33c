// Whether the protected folders of a home can be read: the probe opens the real folders it names,
// in order, and reports the first that opens, or that every existing one refused.
#pragma once

#include "SorvikCore/PermissionStatus.hpp"

#include <array>
#include <string>
#include <string_view>

namespace sorvik::FullDiskAccessProbe {

// Relative to the home folder, in probe order.
inline constexpr std::array<std::string_view, 4> probeFolders{
    "Library/Safari",
    "Library/Mail",
    "Library/Messages",
    "Library/Application Support/com.apple.TCC",
};

// The system settings pane of Full Disk Access. No such pane exists here: kept for the callers
// that name it, never opened.
inline constexpr std::string_view settingsURL =
    "x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles";

// granted as soon as a probe folder opens; denied when some existing probe folder refused (EPERM,
// EACCES) and none opened; notDetermined when none exists as a folder (links are skipped) or all
// failed otherwise. Writes nothing; never fails.
PermissionStatus status(const std::string& home);

} // namespace sorvik::FullDiskAccessProbe
