// Where desktop entries are installed and which of them count: the XDG application folders in
// their order of precedence, and the entries they hold once duplicates are resolved as the XDG
// rules say (the entry in the most important folder decides for its id, also by hiding it).
#pragma once

#include "SorvikScanner/DesktopEntry.hpp"

#include <string>
#include <vector>

namespace sorvik::DesktopEntryFolders {

// "applications" under $XDG_DATA_HOME (default ~/.local/share) and under every $XDG_DATA_DIRS
// entry (default /usr/local/share:/usr/share), then Flatpak's exports for the user and the system
// when those variables leave them out. Relative entries are ignored, each folder is named once,
// most important first. Read from the environment on every call; the folders need not exist.
std::vector<std::string> xdgApplicationFolders();

// The desktop-file id of a file below an application folder: its relative path with "/" replaced
// by "-" and without ".desktop"; none for a name without that extension.
std::optional<std::string> desktopFileId(std::string_view relativePath);

// Every Application entry of the folders that is shown to the user, ordered by id. Subfolders are
// searched; for each id (letter case ignored) the first folder that holds it decides, so an entry
// there that is hidden or NoDisplay keeps the id out even when a later folder lists it. Folders
// and files that cannot be read are skipped and decide nothing.
std::vector<DesktopEntry> installedApplications(const std::vector<std::string>& folders);

} // namespace sorvik::DesktopEntryFolders
