// What tells clones apart on Linux: a copy whose extents are all shared with another file (a
// reflink on btrfs or XFS, which recent cp makes by default) occupies no storage of its own, and
// copies that map the same physical extents are one storage, as clones are.
#pragma once

#include <cstdint>
#include <optional>

namespace sorvik::CloneIdentity {

// The content identifier of the open regular file, from FIEMAP: a digest of its device and every
// extent's place on it, present only when the file has extents and each one is marked shared with
// a known physical place. None for unshared storage, inline or unknown extents, and file systems
// that do not map extents.
std::optional<std::uint64_t> contentIdentifier(int fd);

} // namespace sorvik::CloneIdentity
