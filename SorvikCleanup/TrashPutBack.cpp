#include "SorvikCleanup/TrashPutBack.hpp"

#include "SorvikCleanup/ItemLocation.hpp"
#include "SorvikCleanup/TrashFileOperations.hpp"
#include "SorvikCleanup/TrashServiceError.hpp"
#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/UniqueFd.hpp"

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <system_error>

namespace sorvik::TrashPutBack {

namespace {

using TrashFileOperations::parentOf;
using TrashFileOperations::syncFolder;
using Case = TrashServiceError::Case;

bool isMissing(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

UniqueFd openFolder(const std::string& path) {
    return UniqueFd(::open(path.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// The folder the item left, however the path leads there now; else the folder at the path,
// reached without a link the user could have put on the way: a folder that became a link would
// take the item somewhere else.
ItemLocation openDestination(const std::string& originalPath,
                             const std::optional<FolderIdentity>& originalFolder) {
    try {
        if (originalFolder)
            if (auto identified = ItemLocation::identified(originalPath, *originalFolder))
                return std::move(*identified);
        return ItemLocation::reached(originalPath);
    } catch (const std::system_error& error) {
        const auto number = error.code().value();
        if (number == ENOENT || number == ENOTDIR || number == ELOOP || number == EINVAL)
            throw TrashServiceError(Case::originalFolderMissing);
        throw TrashServiceError::fromErrno(number);
    }
}

} // namespace

void move(const std::string& trashPath, const std::string& originalPath,
          const std::optional<FolderIdentity>& originalFolder) {
    // A status call that fails for another reason than absence leaves the decision to the move.
    if (isMissing(trashPath))
        throw TrashServiceError(Case::itemMissingFromTrash);
    const auto destination = openDestination(originalPath, originalFolder);
    const auto& to = destination.name();
    struct stat status {};
    if (::fstatat(destination.folder(), to.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0)
        throw TrashServiceError(Case::destinationExists);
    const auto source = openFolder(parentOf(trashPath));
    if (!source)
        throw TrashServiceError::fromErrno(errno == ENOTDIR ? ENOENT : errno);
    const std::string from(PathUtilities::lastComponent(trashPath));
    if (::renameat2(source.get(), from.c_str(), destination.folder(), to.c_str(), RENAME_NOREPLACE) != 0)
        throw TrashServiceError::fromErrno(errno);
    syncFolder(destination.folder());
    syncFolder(source.get());
}

} // namespace sorvik::TrashPutBack
