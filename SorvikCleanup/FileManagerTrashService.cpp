#include "SorvikCleanup/FileManagerTrashService.hpp"

#include "SorvikCleanup/TrashDirectory.hpp"
#include "SorvikCleanup/TrashFileOperations.hpp"
#include "SorvikCleanup/TrashInfo.hpp"
#include "SorvikCleanup/TrashNames.hpp"
#include "SorvikCleanup/TrashPutBack.hpp"
#include "SorvikCleanup/TrashServiceError.hpp"
#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/SystemPaths.hpp"
#include "SorvikCore/Uuid.hpp"

#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace sorvik {

namespace {

using TrashFileOperations::parentOf;
using TrashFileOperations::syncFolder;
using Case = TrashServiceError::Case;

// A name in the Trash leaves room for the ".trashinfo" extension within NAME_MAX.
constexpr std::size_t trashNameLimit = 255 - TrashInfo::extension.size();
// Past this many taken names the Trash is treated as full for this name.
constexpr std::size_t maximumAttempts = 10'000;
// A ".trashinfo" is a few lines; more is not one of ours.
constexpr std::size_t maximumInfoSize = 16 * 1024;
// A ".trashinfo" being written; no Trash-aware program reads a name without the extension.
constexpr std::string_view partialPrefix = ".sorvik-partial-";

bool writeAll(int fd, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const auto count = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        written += static_cast<std::size_t>(count);
    }
    return true;
}

// Writes the ".trashinfo" under a name of its own and only then gives it the item's name, never
// replacing one: a reservation is whole or absent, whenever the process stops. False when the name
// is taken.
bool reserve(const TrashDirectory& trash, const std::string& name, const std::string& contents) {
    const auto partial = std::string(partialPrefix) + Uuid::random().string();
    const UniqueFd info(
        ::openat(trash.info(), partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!info)
        throw TrashServiceError::fromErrno(errno);
    const auto infoName = name + std::string(TrashInfo::extension);
    if (writeAll(info.get(), contents) && ::fsync(info.get()) == 0 &&
        ::renameat2(trash.info(), partial.c_str(), trash.info(), infoName.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    const int error = errno;
    ::unlinkat(trash.info(), partial.c_str(), 0);
    if (error == EEXIST)
        return false;
    throw TrashServiceError::fromErrno(error);
}

void release(const TrashDirectory& trash, const std::string& name) {
    ::unlinkat(trash.info(), (name + std::string(TrashInfo::extension)).c_str(), 0);
}

// Reads a small regular file of the "info" folder; none when it cannot be read, is not a regular
// file or is too large to be ours. Any program may have put a named pipe there: the open never
// waits for a writer.
std::optional<std::string> readInfo(const TrashDirectory& trash, const char* name) {
    const UniqueFd info(::openat(trash.info(), name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    if (!info || ::fstat(info.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    std::string contents(maximumInfoSize, '\0');
    const auto count = ::read(info.get(), contents.data(), contents.size());
    if (count < 0 || static_cast<std::size_t>(count) == contents.size())
        return std::nullopt;
    contents.resize(static_cast<std::size_t>(count));
    return contents;
}

// The files of "info" left by reservations that were never used: a ".trashinfo" whose item is not
// in "files" and that holds the line or nothing at all (cut off while it was written), and a
// partial one of ours that holds the line or nothing.
std::vector<std::string> unusedReservations(const TrashDirectory& trash, const std::string& line) {
    std::vector<std::string> names;
    const int listing = ::openat(trash.info(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* folder = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!folder) {
        if (listing >= 0)
            ::close(listing);
        return names;
    }
    while (const auto* entry = ::readdir(folder)) {
        const std::string_view infoName(entry->d_name);
        if (!infoName.starts_with(partialPrefix)) {
            if (!infoName.ends_with(TrashInfo::extension))
                continue;
            const std::string name(infoName.substr(0, infoName.size() - TrashInfo::extension.size()));
            struct stat status {};
            if (::fstatat(trash.files(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT)
                continue;
        }
        const auto contents = readInfo(trash, entry->d_name);
        if (contents && (contents->empty() || contents->find(line) != std::string::npos))
            names.emplace_back(infoName);
    }
    ::closedir(folder);
    return names;
}

// The item's ".trashinfo", when the path lies in a Trash's "files" folder.
std::optional<std::string> infoFileOf(const std::string& trashPath) {
    const auto files = parentOf(trashPath);
    if (PathUtilities::lastComponent(files) != "files")
        return std::nullopt;
    return PathUtilities::appendingComponent(std::string(PathUtilities::lastComponent(trashPath)) +
                                                 std::string(TrashInfo::extension),
                                             PathUtilities::appendingComponent("info", parentOf(files)));
}

} // namespace

std::optional<std::string> FileManagerTrashService::moveToTrash(const ItemLocation& item,
                                                                const Reserved& reserved) {
    const auto& name = item.name();
    struct statx status {};
    if (::statx(item.folder(), name.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE | STATX_MNT_ID,
                &status) != 0)
        throw TrashServiceError::fromErrno(errno);
    const auto lockAttributes = static_cast<std::uint64_t>(STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND);
    if (status.stx_attributes & status.stx_attributes_mask & lockAttributes)
        throw TrashServiceError(Case::locked);
    struct statx folder {};
    if (!(status.stx_mask & STATX_MNT_ID) ||
        ::statx(item.folder(), "", AT_EMPTY_PATH, STATX_MNT_ID, &folder) != 0 ||
        !(folder.stx_mask & STATX_MNT_ID))
        throw TrashServiceError(Case::unsupportedVolume);
    // A mount point cannot leave its folder, and no Trash of its own mount is on the way to it:
    // refused before anything is made on the folder's volume.
    if (folder.stx_mnt_id != status.stx_mnt_id)
        throw TrashServiceError(Case::mountPoint);

    const auto trash = TrashDirectory::forItem(item.folder(), status.stx_mnt_id);
    const auto contents = TrashInfo::contents(trash.infoPath(item.path()), std::time(nullptr));
    for (std::size_t attempt = 1; attempt <= maximumAttempts; ++attempt) {
        const auto trashName = TrashNames::numbered(name, attempt, trashNameLimit);
        if (!reserve(trash, trashName, contents))
            continue;
        const auto trashPath = PathUtilities::appendingComponent(trashName, trash.filesPath());
        try {
            if (reserved)
                reserved(trashPath);
        } catch (...) {
            release(trash, trashName);
            throw;
        }
        if (::renameat2(item.folder(), name.c_str(), trash.files(), trashName.c_str(), RENAME_NOREPLACE) ==
            0) {
            syncFolder(trash.files());
            syncFolder(item.folder());
            return trashPath;
        }
        const int error = errno;
        release(trash, trashName);
        // Something without a ".trashinfo" already holds the name: take the next one.
        if (error != EEXIST)
            throw TrashServiceError::fromErrno(error);
    }
    throw TrashServiceError(Case::destinationExists);
}

void FileManagerTrashService::restore(const std::string& trashPath, const std::string& originalPath,
                                      const std::optional<FolderIdentity>& originalFolder) {
    TrashPutBack::move(trashPath, originalPath, originalFolder);
    if (const auto info = infoFileOf(trashPath))
        ::unlink(info->c_str());
}

void FileManagerTrashService::releaseReservations(const std::string& originalPath) {
    const auto original = PathUtilities::normalize(originalPath);
    if (original == "/")
        return;
    // Reached as the cleanup reached it, through any link above it.
    const UniqueFd parent(::open(parentOf(original).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct statx status {};
    if (!parent || ::statx(parent.get(), "", AT_EMPTY_PATH, STATX_MNT_ID, &status) != 0 ||
        !(status.stx_mask & STATX_MNT_ID))
        return;
    try {
        const auto trash = TrashDirectory::forItem(parent.get(), status.stx_mnt_id);
        const auto line = "\nPath=" + TrashInfo::percentEncoded(trash.infoPath(original)) + "\n";
        for (const auto& name : unusedReservations(trash, line))
            ::unlinkat(trash.info(), name.c_str(), 0);
    } catch (const TrashServiceError&) {
        // No Trash for this place, so nothing was reserved there.
    }
}

std::string FileManagerTrashService::trashFolderURL() const {
    return SystemPaths::trashFolderURL();
}

} // namespace sorvik
