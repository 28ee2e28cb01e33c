/*
 * Takes a non-blocking exclusive flock and hands its descriptor to the returned object, whose
 * lifetime is that of the lock.
 */
#include "Sorvik/Services/InstanceLock.hpp"

#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/StoredFile.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>

namespace sorvik {

std::string InstanceLock::defaultPath() {
    return PathUtilities::appendingComponent(fileName,
                                             StoredFile::preparePrivateFolder(StoredFile::dataFolderPath()));
}

std::optional<InstanceLock> InstanceLock::acquire(const std::string& path) {
    // Close-on-exec matters here: a started program that inherited the descriptor would keep the
    // lock after Sorvik ends.
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd)
        throw std::system_error(errno, std::generic_category(), "open lock file");
    while (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        // Another holder is an expected outcome, not an error; an interrupted call is retried.
        if (errno == EWOULDBLOCK)
            return std::nullopt;
        if (errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "flock");
    }
    return InstanceLock(path, std::move(fd));
}

} // namespace sorvik
