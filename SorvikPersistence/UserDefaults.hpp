// Where the user defaults live: one JSON file per key, "<key>.json", in the folder
// $XDG_CONFIG_HOME/Sorvik (default ~/.config/Sorvik).
#pragma once

#include <string>
#include <string_view>

namespace sorvik::UserDefaults {

// The standard folder: $XDG_CONFIG_HOME/Sorvik when XDG_CONFIG_HOME is an absolute path, else
// ~/.config/Sorvik in the real home folder. Computed on every call; the folder need not exist.
std::string standardFolder();

// The file that holds the key's value in the folder.
std::string filePath(std::string_view folder, std::string_view key);

} // namespace sorvik::UserDefaults
