// The running operating system's version as knowledge entries test it: major, minor and patch
// numbers joined by dots, read from the VERSION_ID of os-release(5).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sorvik::SystemVersion {

// "12" gives "12.0.0", "22.04" gives "22.4.0", "3.19.1.2" gives "3.19.1". None without a
// VERSION_ID that holds a number (a rolling release has none).
std::optional<std::string> fromOsRelease(std::string_view contents);

// The version in the os-release file at the path; none when it cannot be read or has none.
std::optional<std::string> read(const std::string& path);

// /etc/os-release, else /usr/lib/os-release; read once per process.
const std::optional<std::string>& current();

} // namespace sorvik::SystemVersion
