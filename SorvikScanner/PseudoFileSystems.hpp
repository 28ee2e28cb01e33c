// The file systems the kernel makes up (process and device tables, control files): a scan never
// descends into them, whatever the scan's options say, since they hold no stored data and some of
// them block or never end when read as folders.
#pragma once

#include "SorvikCore/MountTable.hpp"

#include <cstdint>
#include <string_view>
#include <unordered_set>

namespace sorvik::PseudoFileSystems {

// proc, sysfs, devtmpfs, devpts, cgroup, cgroup2, tracefs, debugfs, securityfs, pstore, bpf, mqueue,
// hugetlbfs, fusectl, configfs, efivarfs, autofs and binfmt_misc.
bool isPseudoType(std::string_view fileSystemType);

// The device numbers of the table's mounts of a pseudo type.
std::unordered_set<std::uint64_t> devices(const MountTable& table);

} // namespace sorvik::PseudoFileSystems
