/*
 * Path and durability helpers that work without keeping any state.
 */
#include "SorvikCleanup/TrashFileOperations.hpp"

#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/UniqueFd.hpp"

#include <fcntl.h>
#include <unistd.h>

namespace sorvik::TrashFileOperations {

std::string parentOf(std::string_view path) {
    return PathUtilities::normalize(path.substr(0, path.size() - PathUtilities::lastComponent(path).size()));
}

void syncFolder(int folder) {
    // fsync fails with EBADF on an O_PATH descriptor, so the folder is reopened through "." for
    // reading.
    const UniqueFd readable(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (readable)
        ::fsync(readable.get());
}

} // namespace sorvik::TrashFileOperations
