#include "SorvikCleanup/TrashDirectory.hpp"

#include "SorvikCleanup/TrashFileOperations.hpp"
#include "SorvikCleanup/TrashServiceError.hpp"
#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/SystemPaths.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvik {

namespace {

using TrashFileOperations::parentOf;
using Case = TrashServiceError::Case;

constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

std::optional<std::uint64_t> mountOf(int folder, const char* name = "", int flags = AT_EMPTY_PATH) {
    struct statx status {};
    if (::statx(folder, name, flags | AT_NO_AUTOMOUNT, STATX_MNT_ID, &status) != 0 ||
        !(status.stx_mask & STATX_MNT_ID))
        return std::nullopt;
    return status.stx_mnt_id;
}

std::optional<std::uint64_t> mountOf(const std::string& path) {
    return mountOf(AT_FDCWD, path.c_str(), 0);
}

// A folder of ours inside `parent`: created private when missing, and a real folder (not a link)
// owned by this user.
UniqueFd ownFolder(int parent, const char* name) {
    if (::mkdirat(parent, name, 0700) != 0 && errno != EEXIST)
        return UniqueFd();
    UniqueFd folder(::openat(parent, name, folderFlags));
    struct stat status {};
    if (!folder || ::fstat(folder.get(), &status) != 0 || status.st_uid != ::geteuid())
        return UniqueFd();
    return folder;
}

// The home Trash and its missing parents, created private.
UniqueFd homeTrash(const std::string& path) {
    std::string prefix;
    const auto components = PathUtilities::relativeComponents(path, "/").value_or(std::vector<std::string>{});
    for (const auto& component : components) {
        prefix += "/" + component;
        ::mkdir(prefix.c_str(), 0700);
    }
    return UniqueFd(::open(path.c_str(), folderFlags));
}

// The highest folder above the item that is still on its mount.
std::string topDirectory(const std::string& parentPath, std::uint64_t mountID) {
    auto top = parentPath;
    while (top != "/") {
        const auto above = parentOf(top);
        if (mountOf(above) != mountID)
            break;
        top = above;
    }
    return top;
}

// "$topdir/.Trash/$uid" when ".Trash" is a sticky folder, else "$topdir/.Trash-$uid".
std::optional<std::pair<std::string, UniqueFd>> mountTrash(const std::string& top) {
    const UniqueFd topFolder(::open(top.c_str(), folderFlags));
    if (!topFolder)
        return std::nullopt;
    const auto uid = std::to_string(::geteuid());
    const UniqueFd shared(::openat(topFolder.get(), ".Trash", folderFlags));
    struct stat status {};
    if (shared && ::fstat(shared.get(), &status) == 0 && (status.st_mode & S_ISVTX))
        if (auto own = ownFolder(shared.get(), uid.c_str()))
            return std::pair{
                PathUtilities::appendingComponent(uid, PathUtilities::appendingComponent(".Trash", top)),
                std::move(own)};
    const auto name = ".Trash-" + uid;
    if (auto own = ownFolder(topFolder.get(), name.c_str()))
        return std::pair{PathUtilities::appendingComponent(name, top), std::move(own)};
    if (errno == EROFS)
        throw TrashServiceError::fromErrno(EROFS);
    return std::nullopt;
}

} // namespace

TrashDirectory::TrashDirectory(std::string path, std::optional<std::string> topDirectory, UniqueFd trash)
    : path_(std::move(path)), topDirectory_(std::move(topDirectory)), files_(ownFolder(trash.get(), "files")),
      info_(ownFolder(trash.get(), "info")) {}

TrashDirectory TrashDirectory::forItem(const std::string& parentPath, std::uint64_t mountID) {
    const auto files = SystemPaths::trashFolderURL();
    const auto home = parentOf(files);
    std::optional<TrashDirectory> trash;
    auto existing = home;
    while (existing != "/" && !mountOf(existing))
        existing = parentOf(existing);
    if (mountOf(existing) == mountID) {
        trash = TrashDirectory(home, std::nullopt, homeTrash(home));
    } else {
        const auto top = topDirectory(parentPath, mountID);
        if (auto found = mountTrash(top))
            trash = TrashDirectory(std::move(found->first), top, std::move(found->second));
    }
    // A Trash on another mount would need a copy and a delete, which Sorvik never does.
    if (!trash || !trash->files_ || !trash->info_ || mountOf(trash->files()) != mountID ||
        mountOf(trash->info()) != mountID)
        throw TrashServiceError(Case::unsupportedVolume);
    return std::move(*trash);
}

std::string TrashDirectory::infoPath(const std::string& originalPath) const {
    if (!topDirectory_)
        return originalPath;
    const auto components = PathUtilities::relativeComponents(originalPath, *topDirectory_);
    std::string relative;
    for (const auto& component : components.value_or(std::vector<std::string>{}))
        relative += (relative.empty() ? "" : "/") + component;
    return relative;
}

} // namespace sorvik
