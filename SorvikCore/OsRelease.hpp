// The running system's identification file, os-release(5): its assignments read as the shell that
// may source it would read them.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace sorvik::OsRelease {

using Fields = std::map<std::string, std::string, std::less<>>;

// One pair of matching quotes is removed and, inside double quotes, the backslash escapes of `"`,
// `\`, `$` and `` ` `` undone; a later assignment replaces an earlier one. Comments, blank lines and
// lines without a name are skipped; Windows line endings are accepted.
Fields parse(std::string_view contents);

// The contents of the file at the path, following links; none when it cannot be read as a small
// regular file.
std::optional<std::string> readFile(const std::string& path);

} // namespace sorvik::OsRelease
