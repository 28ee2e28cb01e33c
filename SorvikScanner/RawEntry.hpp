// One entry of a folder listing: what a single statx call tells about it, in the units the scan
// tree stores (sizes in bytes, times in seconds since 2001 with 0 meaning unknown).
#pragma once

#include "SorvikScanner/FileSystemIdentity.hpp"
#include "SorvikScanner/RawEntryType.hpp"

#include <cstdint>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace sorvik {

struct RawEntry {
    // The name's bytes exactly as the file system holds them, valid UTF-8 or not.
    std::string name;
    RawEntryType type = RawEntryType::other;
    // 0 when not reported.
    std::uint64_t fileIdentifier = 0;
    // 0 when not reported.
    std::uint64_t device = 0;
    std::uint32_t linkCount = 1;
    // 0 for folders.
    std::int64_t logicalSize = 0;
    // A folder's own blocks too, which du counts.
    std::int64_t allocatedSize = 0;
    double modified = 0;
    double accessed = 0;
    // Birth time; 0 where the file system does not keep one.
    double created = 0;
    // The statx attribute bits (STATX_ATTR_*).
    std::uint64_t attributes = 0;
    // A folder on which another file system is mounted, or an automount trigger.
    bool isMountPoint = false;
    // The error the system reported for this one entry; 0 when none.
    std::int32_t errorCode = 0;

    bool isHidden() const { return name.starts_with('.'); }
    bool isCompressed() const { return (attributes & STATX_ATTR_COMPRESSED) != 0; }
    // Linux keeps no online-only placeholders: a file's data is always local.
    bool isDataless() const { return false; }
    FileSystemIdentity identity() const { return {device, fileIdentifier}; }

    // The entry for the result of a statx call.
    static RawEntry fromStatx(const struct statx& status, std::string name);
    // The entry for the item at the path, not following a final symbolic link nor triggering an
    // automount; none when it cannot be examined, errno then telling why. Its name is the path's last
    // component ("/" for "/").
    static std::optional<RawEntry> atPath(const std::string& path);

    // Every field but the name from a statx result; keeps the name's storage for the next entry.
    void assignStatus(const struct statx& status);
    // An entry whose status could not be read: what the folder listing said, and the error.
    void assignError(int errorNumber, RawEntryType listedType, std::uint64_t listedIdentifier);

    // Seconds since 2001 from seconds and nanoseconds since 1970; (0, 0) is unknown and gives 0, and
    // a real time that lands on exactly 0 becomes 0.000001 so that 0 keeps meaning unknown.
    static double time(std::int64_t seconds, std::uint32_t nanoseconds);

    friend bool operator==(const RawEntry&, const RawEntry&) = default;
};

// What statx is asked for each entry.
inline constexpr unsigned rawEntryStatxMask = STATX_BASIC_STATS | STATX_BTIME;
// Never follows a symbolic link and never mounts a volume by looking at it.
inline constexpr int rawEntryStatxFlags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT;

} // namespace sorvik

template <> struct std::hash<sorvik::RawEntry> {
    std::size_t operator()(const sorvik::RawEntry& entry) const noexcept;
};
