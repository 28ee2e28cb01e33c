// The few file operations every store of a user's data shares: the private data folder, a write
// that a crash cannot leave half done, and moving a damaged file aside instead of overwriting it.
#pragma once

#include "SorvikCore/Date.hpp"

#include <string>
#include <string_view>

namespace sorvik::StoredFile {

// $XDG_DATA_HOME/Sorvik when XDG_DATA_HOME is an absolute path, else ~/.local/share/Sorvik.
// Computed on every call; the folder need not exist.
std::string dataFolderPath();

// Creates the folder, and any missing parents, with mode 0700 when it is missing, and returns its
// path. An existing folder keeps its mode. Throws std::system_error, naming the folder, when it is a
// symbolic link, not a folder, owned by another user or writable by others (group or world): a store
// never keeps its data in a shared place.
std::string preparePrivateFolder(const std::string& path);

// Replaces the file with these bytes (mode 0600) through a temporary file in the same folder,
// synced, renamed into place and the folder synced: after a crash the file holds either the old
// bytes or the new ones. Throws std::system_error.
void writeAtomically(const std::string& path, std::string_view bytes);

// Renames the file to "<path>.bad-<date>" (UTC, "yyyyMMdd-HHmmss", a counter added when taken) and
// returns the new path. Throws std::system_error; never replaces another file.
std::string moveAside(const std::string& path, Date when = Date::now());

// The name `moveAside` tries at its attempt (from 1): "<path>.bad-<date>", then "-<attempt>" added.
std::string asideName(const std::string& path, Date when, int attempt);

} // namespace sorvik::StoredFile
