/*
 * A read settles whether the file counts as damaged, and the next write acts on that flag: it
 * moves a damaged file aside, sees to the folder and then replaces the file. A failed move throws
 * out of the write with the flag still set, so a further write tries the move again.
 */
#include "SorvikPersistence/StoredDocument.hpp"

#include "SorvikCore/Resources.hpp"
#include "SorvikCore/SorvikLog.hpp"
#include "SorvikCore/StoredFile.hpp"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace sorvik {

std::optional<std::string> StoredDocument::read() {
    damaged_ = false;
    try {
        return resources::readRegularFile(path_, limit_);
    } catch (const std::system_error& error) {
        // Only a missing file means "nothing stored yet"; anything else is kept for the user.
        damaged_ = error.code() != std::errc::no_such_file_or_directory;
        return std::nullopt;
    }
}

void StoredDocument::write(std::string_view bytes) {
    if (damaged_)
        moveDamagedAside();
    StoredFile::preparePrivateFolder(std::filesystem::path(path_).parent_path().string());
    StoredFile::writeAtomically(path_, bytes);
}

void StoredDocument::remove() {
    if (::unlink(path_.c_str()) != 0 && errno != ENOENT)
        throw std::system_error(errno, std::generic_category(), "unlink");
}

void StoredDocument::moveDamagedAside() {
    try {
        // A later move overwrites the path of an earlier one, whereas a file already gone leaves
        // the earlier path standing.
        movedAside_ = StoredFile::moveAside(path_);
        SorvikLog::persistence.error("Unreadable stored file moved aside: " +
                                     SorvikLog::loggablePath(*movedAside_));
    } catch (const std::system_error& error) {
        // Gone since it was read: nothing is left to keep.
        if (error.code() != std::errc::no_such_file_or_directory)
            throw;
    }
    damaged_ = false;
}

} // namespace sorvik
