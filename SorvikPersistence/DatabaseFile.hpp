// Opens the store's database file through SQLite, which opens a file by its path and waits while it
// does: a named pipe that another program put in the file's place would keep a read-only open
// waiting for a writer for good, and fail a read-write one as a disk error. What stands at the path
// is looked at first, without opening it.
#pragma once

#include "SorvikPersistence/SQLiteConnection.hpp"

#include <memory>
#include <string>

namespace sorvik::DatabaseFile {

// A connection to the file at the path (see SQLiteConnection). Throws SQLiteError::openFailed when
// what stands there, links followed as SQLite follows them, is not a regular file; a missing file
// is SQLite's to create or to report.
std::unique_ptr<SQLiteConnection> open(const std::string& path, SQLiteConnection::Access access);

} // namespace sorvik::DatabaseFile
