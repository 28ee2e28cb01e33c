/*
 * Lists a folder by path: it checks what the path names, then walks the entries and hands each to
 * the visitor with the status that a separate call gave for it. A failure on one entry is stored
 * in that entry, while a failure of the walk itself becomes the outcome.
 */
#include "SorvikScanner/FoundationFileEnumerator.hpp"

#include "SorvikCore/PathUtilities.hpp"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>

namespace sorvik {

namespace {

// On POSIX, values of these two categories are errno numbers; a value of another category would
// mean something else, so it becomes EIO.
ListingError fromIteratorError(const std::error_code& error) {
    if (error.category() == std::generic_category() || error.category() == std::system_category())
        return ListingError::fromErrno(error.value());
    return ListingError::io(EIO);
}

// The path is built first, because the name is moved into the entry afterwards.
RawEntry describe(const std::string& folder, std::string name) {
    const auto path = PathUtilities::appendingComponent(name, folder);
    struct statx status {};
    RawEntry entry;
    entry.name = std::move(name);
    if (::statx(AT_FDCWD, path.c_str(), rawEntryStatxFlags, rawEntryStatxMask, &status) == 0)
        entry.assignStatus(status);
    else
        entry.assignError(errno, RawEntryType::other, 0);
    return entry;
}

} // namespace

ListingOutcome FoundationFileEnumerator::listDirectory(const std::string& path,
                                                       const std::optional<FileSystemIdentity>& expected,
                                                       const Visitor& visit) const {
    // lstat does not follow a link in the last component, so a link to a folder is reported as a
    // link.
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return ListingError::fromErrno(errno);
    if (S_ISLNK(status.st_mode))
        return ListingError(ListingError::Case::symbolicLink);
    if (!S_ISDIR(status.st_mode))
        return ListingError(ListingError::Case::notADirectory);
    const FileSystemIdentity found{status.st_dev, status.st_ino};
    if (const auto mismatch = checkIdentity(found, expected))
        return *mismatch;

    std::error_code error;
    // An error ends the loop, but entries visited before it have already reached the visitor.
    for (std::filesystem::directory_iterator it(path, error), end; !error && it != end; it.increment(error))
        visit(describe(path, it->path().filename().string()));
    if (error)
        return fromIteratorError(error);
    return found;
}

} // namespace sorvik
