#include "SorvikCleanup/FileManagerTrashService.hpp"

#include "SorvikCleanup/TrashDirectory.hpp"
#include "SorvikCleanup/TrashFileOperations.hpp"
#include "SorvikCleanup/TrashInfo.hpp"
#include "SorvikCleanup/TrashNames.hpp"
#include "SorvikCleanup/TrashPutBack.hpp"
#include "SorvikCleanup/TrashServiceError.hpp"
#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/SystemPaths.hpp"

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

// Creates the ".trashinfo" for the name with O_EXCL; false when the name is taken.
bool reserve(const TrashDirectory& trash, const std::string& name, const std::string& contents) {
    const auto infoName = name + std::string(TrashInfo::extension);
    const UniqueFd info(
        ::openat(trash.info(), infoName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!info) {
        if (errno == EEXIST)
            return false;
        throw TrashServiceError::fromErrno(errno);
    }
    if (!writeAll(info.get(), contents) || ::fsync(info.get()) != 0) {
        const int error = errno;
        ::unlinkat(trash.info(), infoName.c_str(), 0);
        throw TrashServiceError::fromErrno(error);
    }
    return true;
}

void release(const TrashDirectory& trash, const std::string& name) {
    ::unlinkat(trash.info(), (name + std::string(TrashInfo::extension)).c_str(), 0);
}

// The names whose ".trashinfo" holds the line but whose item is not in "files".
std::vector<std::string> reservedNames(const TrashDirectory& trash, const std::string& line) {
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
        if (!infoName.ends_with(TrashInfo::extension))
            continue;
        const std::string name(infoName.substr(0, infoName.size() - TrashInfo::extension.size()));
        struct stat status {};
        if (::fstatat(trash.files(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT)
            continue;
        const UniqueFd info(::openat(trash.info(), entry->d_name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        std::string contents(maximumInfoSize, '\0');
        const auto count = info ? ::read(info.get(), contents.data(), contents.size()) : -1;
        if (count > 0 && contents.substr(0, static_cast<std::size_t>(count)).find(line) != std::string::npos)
            names.push_back(name);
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

std::optional<std::string> FileManagerTrashService::moveToTrash(const std::string& path,
                                                                const Reserved& reserved) {
    const auto original = PathUtilities::normalize(path);
    if (!original.starts_with('/') || original == "/")
        throw TrashServiceError::fromErrno(EINVAL);
    const auto parentPath = parentOf(original);
    const std::string name(PathUtilities::lastComponent(original));
    const UniqueFd parent(::open(parentPath.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!parent)
        throw TrashServiceError::fromErrno(errno == ELOOP || errno == ENOTDIR ? ENOENT : errno);

    struct statx item {};
    if (::statx(parent.get(), name.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE | STATX_MNT_ID,
                &item) != 0)
        throw TrashServiceError::fromErrno(errno);
    const auto lockAttributes = static_cast<std::uint64_t>(STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND);
    if (item.stx_attributes & item.stx_attributes_mask & lockAttributes)
        throw TrashServiceError(Case::locked);
    if (!(item.stx_mask & STATX_MNT_ID))
        throw TrashServiceError(Case::unsupportedVolume);

    const auto trash = TrashDirectory::forItem(parentPath, item.stx_mnt_id);
    const auto contents = TrashInfo::contents(trash.infoPath(original), std::time(nullptr));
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
        if (::renameat2(parent.get(), name.c_str(), trash.files(), trashName.c_str(), RENAME_NOREPLACE) ==
            0) {
            syncFolder(trash.files());
            syncFolder(parent.get());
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

void FileManagerTrashService::restore(const std::string& trashPath, const std::string& originalPath) {
    TrashPutBack::move(trashPath, originalPath);
    if (const auto info = infoFileOf(trashPath))
        ::unlink(info->c_str());
}

void FileManagerTrashService::releaseReservations(const std::string& originalPath) {
    const auto original = PathUtilities::normalize(originalPath);
    const auto parentPath = parentOf(original);
    struct statx parent {};
    if (original == "/" ||
        ::statx(AT_FDCWD, parentPath.c_str(), AT_NO_AUTOMOUNT, STATX_MNT_ID, &parent) != 0 ||
        !(parent.stx_mask & STATX_MNT_ID))
        return;
    try {
        const auto trash = TrashDirectory::forItem(parentPath, parent.stx_mnt_id);
        const auto line = "\nPath=" + TrashInfo::percentEncoded(trash.infoPath(original)) + "\n";
        for (const auto& name : reservedNames(trash, line))
            release(trash, name);
    } catch (const TrashServiceError&) {
        // No Trash for this place, so nothing was reserved there.
    }
}

std::string FileManagerTrashService::trashFolderURL() const {
    return SystemPaths::trashFolderURL();
}

} // namespace sorvik
