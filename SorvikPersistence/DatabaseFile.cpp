/*
 * Looks at the kind of file with stat before SQLite is given the path.
 */
#include "SorvikPersistence/DatabaseFile.hpp"

#include "SorvikPersistence/SQLiteError.hpp"

#include <sys/stat.h>

namespace sorvik::DatabaseFile {

std::unique_ptr<SQLiteConnection> open(const std::string& path, SQLiteConnection::Access access) {
    struct stat info {};
    // A stat that fails, as for a missing file, leaves the answer to SQLite.
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        throw SQLiteError::openFailed("it is not a regular file");
    return std::make_unique<SQLiteConnection>(path, access);
}

} // namespace sorvik::DatabaseFile
