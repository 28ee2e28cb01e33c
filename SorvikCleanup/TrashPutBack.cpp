#include "SorvikCleanup/TrashPutBack.hpp"

#include "SorvikCleanup/TrashFileOperations.hpp"
#include "SorvikCleanup/TrashServiceError.hpp"
#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/UniqueFd.hpp"

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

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

} // namespace

void move(const std::string& trashPath, const std::string& originalPath) {
    // A status call that fails for another reason than absence leaves the decision to the move.
    if (isMissing(trashPath))
        throw TrashServiceError(Case::itemMissingFromTrash);
    struct stat status {};
    if (::lstat(originalPath.c_str(), &status) == 0)
        throw TrashServiceError(Case::destinationExists);
    const auto destination = openFolder(parentOf(originalPath));
    if (!destination) {
        // A folder that became a link would take the item somewhere else.
        if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP)
            throw TrashServiceError(Case::originalFolderMissing);
        throw TrashServiceError::fromErrno(errno);
    }
    const auto source = openFolder(parentOf(trashPath));
    if (!source)
        throw TrashServiceError::fromErrno(errno == ENOTDIR ? ENOENT : errno);
    const std::string from(PathUtilities::lastComponent(trashPath));
    const std::string to(PathUtilities::lastComponent(originalPath));
    if (::renameat2(source.get(), from.c_str(), destination.get(), to.c_str(), RENAME_NOREPLACE) != 0)
        throw TrashServiceError::fromErrno(errno);
    syncFolder(destination.get());
    syncFolder(source.get());
}

} // namespace sorvik::TrashPutBack
