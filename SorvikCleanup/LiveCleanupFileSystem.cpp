/*
 * Turns statx results into item facts and folder identities. Lookups by path go through the
 * descriptor form, and both kinds of result take their birth time from one helper. A failed call
 * becomes a value, not an exception.
 */
#include "SorvikCleanup/LiveCleanupFileSystem.hpp"

#include "SorvikCore/Date.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace sorvik {

namespace {

// The birth time as the scan records it, so that the same moment compares equal.
std::optional<Date> birthDate(const struct statx& status) {
    const auto& birth = status.stx_btime;
    // A file system without birth times clears the mask bit or leaves zero; both count as unknown,
    // not as a date in 1970.
    if (!(status.stx_mask & STATX_BTIME) || (birth.tv_sec == 0 && birth.tv_nsec == 0))
        return std::nullopt;
    return Date{static_cast<double>(birth.tv_sec - static_cast<std::int64_t>(Date::referenceUnixSeconds)) +
                birth.tv_nsec / 1e9};
}

} // namespace

FileSystemFacts LiveCleanupFileSystem::facts(const std::string& path) const {
    return factsAt(AT_FDCWD, path.c_str());
}

FileSystemFacts LiveCleanupFileSystem::factsAt(int folder, const char* name) {
    struct statx status {};
    if (::statx(folder, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE | STATX_INO | STATX_BTIME,
                &status) != 0) {
        // Only absence gives exists = false. Another failure, such as EACCES, gives exists = true
        // with isAccessible = false, so an unreadable item is not taken for a missing one.
        const bool missing = errno == ENOENT || errno == ENOTDIR;
        FileSystemFacts facts;
        facts.exists = !missing;
        facts.isAccessible = missing;
        return facts;
    }
    const auto type = status.stx_mode & S_IFMT;
    // Either attribute blocks a rename; the bit counts only where the file system reports
    // supporting it.
    const auto lockAttributes = static_cast<std::uint64_t>(STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND);
    return FileSystemFacts{
        .exists = true,
        .isAccessible = true,
        .fileIdentifier = status.stx_ino,
        .isSymbolicLink = type == S_IFLNK,
        .isDirectory = type == S_IFDIR,
        .isLocked = (status.stx_attributes & status.stx_attributes_mask & lockAttributes) != 0,
        .birthTime = birthDate(status),
    };
}

std::optional<FolderIdentity> LiveCleanupFileSystem::identityOf(int folder) {
    struct statx status {};
    // The empty name with AT_EMPTY_PATH queries the descriptor itself, so no path is resolved
    // again.
    if (::statx(folder, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &status) != 0 ||
        !(status.stx_mask & STATX_INO))
        return std::nullopt;
    return FolderIdentity{
        .device = ::makedev(status.stx_dev_major, status.stx_dev_minor),
        .inode = status.stx_ino,
        .birthTime = birthDate(status),
    };
}

} // namespace sorvik
