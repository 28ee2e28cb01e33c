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

// Creates the folder (mode 0700, parents as needed) when missing, closes it to other users when it
// was open to them, and returns its path. Throws std::system_error when it is a symbolic link, not a
// folder or owned by another user: a store never falls back to a shared place.
std::string preparePrivateFolder(const std::string& path);

// Replaces the file with these bytes (mode 0600) through a temporary file in the same folder,
// synced, renamed into place and the folder synced: after a crash the file holds either the old
// bytes or the new ones. Throws std::system_error.
void writeAtomically(const std::string& path, std::string_view bytes);

// Renames the file to "<path>.bad-<date>" (UTC, "yyyyMMdd-HHmmss", a counter added when taken) and
// returns the new path. Throws std::system_error; never replaces another file.
std::string moveAside(const std::string& path, Date when = Date::now());

} // namespace sorvik::StoredFile
