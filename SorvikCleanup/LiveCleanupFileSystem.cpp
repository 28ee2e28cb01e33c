#include "SorvikCleanup/LiveCleanupFileSystem.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace sorvik {

FileSystemFacts LiveCleanupFileSystem::facts(const std::string& path) const {
    struct statx status {};
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE | STATX_INO,
                &status) != 0) {
        const bool missing = errno == ENOENT || errno == ENOTDIR;
        FileSystemFacts facts;
        facts.exists = !missing;
        facts.isAccessible = missing;
        return facts;
    }
    const auto type = status.stx_mode & S_IFMT;
    const auto lockAttributes = static_cast<std::uint64_t>(STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND);
    return FileSystemFacts{
        .exists = true,
        .isAccessible = true,
        .fileIdentifier = status.stx_ino,
        .isSymbolicLink = type == S_IFLNK,
        .isDirectory = type == S_IFDIR,
        .isLocked = (status.stx_attributes & status.stx_attributes_mask & lockAttributes) != 0,
    };
}

} // namespace sorvik
