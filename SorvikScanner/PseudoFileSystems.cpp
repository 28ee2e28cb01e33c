/*
 * Matches file system type names against a fixed list and collects the device numbers of the
 * mounts that match, so that a caller can recognise such mounts by device alone.
 */
#include "SorvikScanner/PseudoFileSystems.hpp"

#include <algorithm>
#include <array>

namespace sorvik::PseudoFileSystems {

bool isPseudoType(std::string_view fileSystemType) {
    static constexpr std::array<std::string_view, 18> types{
        "proc",      "sysfs",   "devtmpfs",   "devpts",   "cgroup", "cgroup2",
        "tracefs",   "debugfs", "securityfs", "pstore",   "bpf",    "mqueue",
        "hugetlbfs", "fusectl", "configfs",   "efivarfs", "autofs", "binfmt_misc",
    };
    // The whole name must match, letter case included, which is why "cgroup2" stands beside
    // "cgroup".
    return std::ranges::find(types, fileSystemType) != types.end();
}

std::unordered_set<std::uint64_t> devices(const MountTable& table) {
    std::unordered_set<std::uint64_t> found;
    for (const auto& mount : table.entries())
        if (isPseudoType(mount.fileSystemType))
            found.insert(mount.device);
    return found;
}

} // namespace sorvik::PseudoFileSystems
