/*
 * Compares the normalised scan root with "/" and, on a match, looks for a mount at the data
 * volume's path.
 */
#include "SorvikScanner/StartupDisk.hpp"

#include "SorvikCore/PathUtilities.hpp"

namespace sorvik::StartupDisk {

namespace {

bool isDiskRoot(std::string_view root) {
    return PathUtilities::normalize(root) == "/";
}

} // namespace

std::optional<std::string> alreadyCountedMountPath(std::string_view root) {
    if (!isDiskRoot(root))
        return std::nullopt;
    return alreadyCountedMountPath(root, MountTable::current());
}

std::optional<std::string> alreadyCountedMountPath(std::string_view root, const MountTable& mounts) {
    // The root is tested here too, because callers can reach this overload directly with a table
    // of their own.
    if (!isDiskRoot(root) || !mounts.entryAt(dataVolumePath))
        return std::nullopt;
    return std::string(dataVolumePath);
}

} // namespace sorvik::StartupDisk
