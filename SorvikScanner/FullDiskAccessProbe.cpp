/*
 * Tries the probe folders in turn and stops at the first that opens. A refusal is only remembered,
 * since a later folder may still open.
 */
#include "SorvikScanner/FullDiskAccessProbe.hpp"

#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/UniqueFd.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace sorvik::FullDiskAccessProbe {

PermissionStatus status(const std::string& home) {
    auto answer = PermissionStatus::notDetermined;
    for (const auto relative : probeFolders) {
        const auto path = PathUtilities::appendingComponent(relative, home);
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
            continue;
        // If a link or a file took the folder's place after lstat, the open fails with an error
        // that leaves the answer unchanged.
        const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC));
        if (fd)
            return PermissionStatus::granted;
        if (errno == EPERM || errno == EACCES)
            answer = PermissionStatus::denied;
    }
    return answer;
}

} // namespace sorvik::FullDiskAccessProbe
