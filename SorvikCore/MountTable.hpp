// The mounts this process sees, as /proc/self/mountinfo lists them, and the label of a mounted
// file system as udev publishes it under /dev/disk/by-label.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvik {

struct MountEntry {
    std::uint64_t device = 0; // the st_dev of files on the mount
    std::string root;         // the folder of the file system mounted here
    std::string mountPoint;
    std::string fileSystemType;
    std::string source; // the device or other source the mount names

    friend bool operator==(const MountEntry&, const MountEntry&) = default;
};

class MountTable {
public:
    // Lines that do not have the mountinfo form are skipped.
    static MountTable parse(std::string_view mountinfo);
    // The table of /proc/self/mountinfo; empty when it cannot be read.
    static MountTable current();

    const std::vector<MountEntry>& entries() const { return entries_; }

    // The mount visible at exactly this mount point: the last one mounted there.
    std::optional<MountEntry> entryAt(std::string_view mountPoint) const;

    // The label of the link in the folder that points at the mount's block device or its source,
    // with udev's "\xNN" escapes decoded; none when no link does.
    static std::optional<std::string> label(const MountEntry& mount,
                                            const std::string& labelFolder = "/dev/disk/by-label");

private:
    std::vector<MountEntry> entries_;
};

} // namespace sorvik
