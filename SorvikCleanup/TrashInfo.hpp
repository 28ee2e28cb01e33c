// The ".trashinfo" file that tells every Trash-aware program where an item came from and when.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace sorvik::TrashInfo {

// The file's extension, with its dot.
inline constexpr std::string_view extension = ".trashinfo";

// Every byte but ASCII letters, digits, "-", "_", ".", "~" and "/" as "%XX": a name's bytes are kept
// exactly, whatever their encoding.
std::string percentEncoded(std::string_view path);

// "[Trash Info]", the Path line with `path` encoded, and the DeletionDate in local time.
std::string contents(std::string_view path, std::time_t deletedAt);

} // namespace sorvik::TrashInfo
