// The user's folders (desktop, downloads, documents…) as the file user-dirs.dirs of the home's
// configuration folder names them, read as the shell that sources it would read it. Every folder
// is kept relative to the home folder: one outside the home, or the home itself, is refused.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sorvik::UserDirectories {

struct Folder {
    std::string key;  // the name between "XDG_" and "_DIR", such as "DOWNLOAD"
    std::string path; // relative to the home folder, normalised, never empty

    bool operator==(const Folder&) const = default;
};

// The English folders of the eight standard keys, in the file's usual order.
const std::vector<Folder>& defaults();

// The folders the assignments "XDG_<KEY>_DIR=<word>" name, in the file's order, a later assignment
// of a key replacing an earlier one. The word may mix unquoted, double- and single-quoted parts;
// $HOME and ${HOME} expand to `home`. A word that expands anything else, is not absolute, or does
// not lie strictly inside the home names no folder, and its key then has none.
std::vector<Folder> parse(std::string_view contents, std::string_view home);

// parse of "<home>/.config/user-dirs.dirs", then the English folder of each standard key that names
// no folder in the home; only the English folders when the file cannot be read as a small regular
// file.
std::vector<Folder> read(std::string_view home);

} // namespace sorvik::UserDirectories
