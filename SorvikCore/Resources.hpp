// Where the read-only resources (string tables, Info.json, the built-in knowledge pack) are: found
// from the executable's real location, so that the build tree and an installed tree both work.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace sorvik::resources {

// The resources folder: "resources" beside the executable's folder or inside it, or
// "share/sorvik/resources" of an installed tree; located once per process.
const std::optional<std::string>& directory();

// The path of a resource, when the resources folder was found.
std::optional<std::string> path(const std::string& relative);

// Reads a regular file of at most `limit` bytes without following a final symbolic link.
// Throws std::system_error: EFBIG when it is larger, EINVAL when it is not a regular file.
std::string readRegularFile(const std::string& path, std::size_t limit);

} // namespace sorvik::resources
