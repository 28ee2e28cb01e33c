// Reading an item's extended attributes by name, never following a symbolic link. Nothing here
// fails: what cannot be read is absent or empty. Safe from any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace sorvik::ExtendedAttributes {

// Larger values are never read: attributes come from the disk, and no reader here needs more.
inline constexpr std::size_t valueLimit = 65'536;

// The raw names in the order the system lists them; empty when there are none or they cannot be
// listed.
std::vector<std::string> names(const std::string& path);

// The value's bytes; none when the attribute is missing, empty, larger than the limit or unreadable.
std::optional<std::string> value(const std::string& path, const std::string& name,
                                 std::size_t limit = valueLimit);

} // namespace sorvik::ExtendedAttributes
