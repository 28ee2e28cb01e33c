/*
 * Turns statx results into listing entries and hashes them. atPath makes the call and hands the
 * result to fromStatx, which sets the name and leaves the rest to assignStatus; assignError fills
 * the same fields when no status could be read. Both assign methods write every field but the
 * name, so a reused entry keeps nothing from the item before it.
 */
#include "SorvikScanner/RawEntry.hpp"

#include "SorvikCore/Date.hpp"
#include "SorvikCore/PathUtilities.hpp"

#include <fcntl.h>
#include <sys/sysmacros.h>

namespace sorvik {

namespace {

RawEntryType typeOfMode(std::uint16_t mode) {
    // The mask strips the permission bits: mode 0100644 leaves 0100000, which is S_IFREG.
    switch (mode & S_IFMT) {
    case S_IFREG:
        return RawEntryType::file;
    case S_IFDIR:
        return RawEntryType::directory;
    case S_IFLNK:
        return RawEntryType::symbolicLink;
    default:
        return RawEntryType::other;
    }
}

double timeOf(const statx_timestamp& stamp) {
    return RawEntry::time(stamp.tv_sec, stamp.tv_nsec);
}

} // namespace

double RawEntry::time(std::int64_t seconds, std::uint32_t nanoseconds) {
    // Tested before the shift to 2001, which would turn (0, 0) into a large negative time instead
    // of unknown.
    if (seconds == 0 && nanoseconds == 0)
        return 0;
    // The seconds are subtracted as integers before the fraction is added: 978307201 s and
    // 500000000 ns give 1 + 0.5 = 1.5.
    const double value =
        static_cast<double>(seconds - static_cast<std::int64_t>(Date::referenceUnixSeconds)) +
        nanoseconds / 1e9;
    return value == 0 ? 0.000001 : value;
}

void RawEntry::assignStatus(const struct statx& status) {
    type = typeOfMode(status.stx_mode);
    fileIdentifier = status.stx_ino;
    device = makedev(status.stx_dev_major, status.stx_dev_minor);
    attributes = status.stx_attributes;
    modified = timeOf(status.stx_mtime);
    accessed = timeOf(status.stx_atime);
    // The returned mask tells which fields were filled in; without the STATX_BTIME bit the birth
    // time holds nothing usable.
    created = (status.stx_mask & STATX_BTIME) != 0 ? timeOf(status.stx_btime) : 0;
    errorCode = 0;
    // stx_blocks counts units of 512 bytes whatever the file system's own block size, so 8 blocks
    // are 4096 bytes.
    allocatedSize = static_cast<std::int64_t>(status.stx_blocks) * 512;
    if (type == RawEntryType::directory) {
        // On many file systems a folder's link count grows with its subfolders rather than with
        // extra names, so it is fixed at 1.
        linkCount = 1;
        logicalSize = 0;
        isMountPoint = (attributes & (STATX_ATTR_MOUNT_ROOT | STATX_ATTR_AUTOMOUNT)) != 0;
    } else {
        linkCount = status.stx_nlink;
        logicalSize = static_cast<std::int64_t>(status.stx_size);
        isMountPoint = false;
    }
}

void RawEntry::assignError(int errorNumber, RawEntryType listedType, std::uint64_t listedIdentifier) {
    type = listedType;
    fileIdentifier = listedIdentifier;
    device = 0;
    linkCount = 1;
    logicalSize = 0;
    allocatedSize = 0;
    modified = accessed = created = 0;
    attributes = 0;
    isMountPoint = false;
    errorCode = errorNumber;
}

RawEntry RawEntry::fromStatx(const struct statx& status, std::string name) {
    RawEntry entry;
    entry.name = std::move(name);
    entry.assignStatus(status);
    return entry;
}

std::optional<RawEntry> RawEntry::atPath(const std::string& path) {
    struct statx status {};
    // A failure returns at once, leaving errno as statx set it for the caller to read.
    if (::statx(AT_FDCWD, path.c_str(), rawEntryStatxFlags, rawEntryStatxMask, &status) != 0)
        return std::nullopt;
    return fromStatx(status, std::string(PathUtilities::lastComponent(path)));
}

} // namespace sorvik

// Mixes in every field that the defaulted == compares. A new field left out here would cost
// collisions, not correctness; one hashed but not compared would break the hash.
std::size_t std::hash<sorvik::RawEntry>::operator()(const sorvik::RawEntry& entry) const noexcept {
    std::size_t seed = std::hash<std::string>{}(entry.name);
    const auto mix = [&seed](std::size_t value) {
        seed ^= value + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2);
    };
    mix(static_cast<std::size_t>(entry.type));
    mix(entry.fileIdentifier);
    mix(entry.device);
    mix(entry.linkCount);
    mix(static_cast<std::size_t>(entry.logicalSize));
    mix(static_cast<std::size_t>(entry.allocatedSize));
    mix(std::hash<double>{}(entry.modified));
    mix(std::hash<double>{}(entry.accessed));
    mix(std::hash<double>{}(entry.created));
    mix(entry.attributes);
    mix(entry.isMountPoint);
    mix(static_cast<std::size_t>(entry.errorCode));
    return seed;
}
