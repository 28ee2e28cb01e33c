// The running system's name and version as a person reads it ("Debian GNU/Linux 12 (bookworm)"),
// for the diagnostics summary a user pastes into a support request. Read from os-release(5).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sorvik::OperatingSystemName {

// PRETTY_NAME, else NAME followed by VERSION (or VERSION_ID), else VERSION_ID after "Linux"; none
// when the contents name no system at all. Quotes and shell escapes are undone, control characters
// dropped, invalid UTF-8 replaced, and the result cut to a line's length.
std::optional<std::string> fromOsRelease(std::string_view contents);

// The name in /etc/os-release, else /usr/lib/os-release, else "Linux" and the kernel's release.
// Read once per process; never fails.
const std::string& current();

} // namespace sorvik::OperatingSystemName
