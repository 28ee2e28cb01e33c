#include "SorvikCleanup/TrashDirectory.hpp"

#include "SorvikCleanup/TrashFileOperations.hpp"
#include "SorvikCleanup/TrashServiceError.hpp"
#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/SystemPaths.hpp"

#include <cerrno>
#include <climits>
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
    if (::statx(folder, name, flags | AT_NO_AUTOMOUNT, STATX_MNT_ID, &status) != 0)
        return std::nullopt;
    if (!(status.stx_mask & STATX_MNT_ID)) {
        errno = ENOTSUP;
        return std::nullopt;
    }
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

bool sameFolder(int a, int b) {
    struct stat first {};
    struct stat second {};
    return ::fstat(a, &first) == 0 && ::fstat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// The highest folder above `folder` that is still on its mount, climbed through ".." from where the
// folder really lies: the path it was reached by may pass through a link from another disk. A step
// that cannot be taken (EACCES, EMFILE) throws its reason: taking it for the top would make a Trash
// in the middle of the disk.
UniqueFd topFolder(int folder, std::uint64_t mountID) {
    constexpr int pathFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    UniqueFd top(::openat(folder, ".", pathFlags));
    while (true) {
        if (!top)
            throw TrashServiceError::fromErrno(errno);
        UniqueFd above(::openat(top.get(), "..", pathFlags));
        if (!above)
            throw TrashServiceError::fromErrno(errno);
        const auto aboveMount = mountOf(above.get());
        if (!aboveMount)
            throw TrashServiceError::fromErrno(errno);
        if (*aboveMount != mountID || sameFolder(above.get(), top.get()))
            return top;
        top = std::move(above);
    }
}

// Where an open folder lies, as the kernel names it; none when it has no name there any more.
std::optional<std::string> pathOf(int folder) {
    std::string path(PATH_MAX, '\0');
    const auto link = "/proc/self/fd/" + std::to_string(folder);
    const auto length = ::readlink(link.c_str(), path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) == path.size() || path.front() != '/')
        return std::nullopt;
    path.resize(static_cast<std::size_t>(length));
    struct stat named {};
    struct stat open {};
    // A folder removed since it was opened is named "... (deleted)", which is no path to it.
    if (::stat(path.c_str(), &named) != 0 || ::fstat(folder, &open) != 0 || named.st_dev != open.st_dev ||
        named.st_ino != open.st_ino)
        return std::nullopt;
    return path;
}

// "$topdir/.Trash/$uid" when ".Trash" is a sticky folder, else "$topdir/.Trash-$uid".
std::optional<std::pair<std::string, UniqueFd>> mountTrash(int top, const std::string& topPath) {
    const UniqueFd topFolder(::openat(top, ".", folderFlags));
    if (!topFolder)
        return std::nullopt;
    const auto uid = std::to_string(::geteuid());
    const UniqueFd shared(::openat(topFolder.get(), ".Trash", folderFlags));
    struct stat status {};
    if (shared && ::fstat(shared.get(), &status) == 0 && (status.st_mode & S_ISVTX))
        if (auto own = ownFolder(shared.get(), uid.c_str()))
            return std::pair{
                PathUtilities::appendingComponent(uid, PathUtilities::appendingComponent(".Trash", topPath)),
                std::move(own)};
    const auto name = ".Trash-" + uid;
    if (auto own = ownFolder(topFolder.get(), name.c_str()))
        return std::pair{PathUtilities::appendingComponent(name, topPath), std::move(own)};
    if (errno == EROFS)
        throw TrashServiceError::fromErrno(EROFS);
    return std::nullopt;
}

// The folder's components below the top, joined ("" for the top itself).
std::optional<std::string> placeBelow(const std::string& topPath, int folder) {
    const auto folderPath = pathOf(folder);
    const auto components =
        folderPath ? PathUtilities::relativeComponents(*folderPath, topPath) : std::nullopt;
    if (!components)
        return std::nullopt;
    std::string place;
    for (const auto& component : *components)
        place += (place.empty() ? "" : "/") + component;
    return place;
}

} // namespace

TrashDirectory::TrashDirectory(std::string path, std::optional<std::string> folderInTop, UniqueFd trash)
    : path_(std::move(path)), folderInTop_(std::move(folderInTop)), files_(ownFolder(trash.get(), "files")),
      info_(ownFolder(trash.get(), "info")) {}

TrashDirectory TrashDirectory::forItem(int folder, std::uint64_t mountID) {
    const auto files = SystemPaths::trashFolderURL();
    const auto home = parentOf(files);
    std::optional<TrashDirectory> trash;
    auto existing = home;
    while (existing != "/" && !mountOf(existing))
        existing = parentOf(existing);
    if (mountOf(existing) == mountID) {
        trash = TrashDirectory(home, std::nullopt, homeTrash(home));
    } else {
        const auto top = topFolder(folder, mountID);
        const auto topPath = pathOf(top.get());
        auto place = topPath ? placeBelow(*topPath, folder) : std::nullopt;
        if (place)
            if (auto found = mountTrash(top.get(), *topPath))
                trash = TrashDirectory(std::move(found->first), std::move(place), std::move(found->second));
    }
    // A Trash on another mount would need a copy and a delete, which Sorvik never does.
    if (!trash || !trash->files_ || !trash->info_ || mountOf(trash->files()) != mountID ||
        mountOf(trash->info()) != mountID)
        throw TrashServiceError(Case::unsupportedVolume);
    return std::move(*trash);
}

std::string TrashDirectory::infoPath(const std::string& originalPath) const {
    if (!folderInTop_)
        return originalPath;
    const auto name = PathUtilities::lastComponent(originalPath);
    return folderInTop_->empty() ? std::string(name) : *folderInTop_ + "/" + std::string(name);
}

} // namespace sorvik
