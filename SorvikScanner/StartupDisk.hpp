// For a scan of the whole startup disk: the mount point whose contents the scan already reaches
// under another path and must not count twice. On macOS that is the data volume, whose folders also
// appear at the top of the disk; Linux has no such volume, so the answer is absent unless a volume
// is mounted at that very path.
#pragma once

#include "SorvikCore/MountTable.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace sorvik::StartupDisk {

inline constexpr std::string_view dataVolumePath = "/System/Volumes/Data";

// dataVolumePath when the root normalises to "/" and a volume is mounted exactly at dataVolumePath;
// absent otherwise. Reads the current mount table only for "/".
std::optional<std::string> alreadyCountedMountPath(std::string_view root);
std::optional<std::string> alreadyCountedMountPath(std::string_view root, const MountTable& mounts);

} // namespace sorvik::StartupDisk
