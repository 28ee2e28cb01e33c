/*
 * Checks which file system types count as the kernel's own, and that the devices of such mounts
 * are picked out of a mount table.
 */
#include "SorvikScanner/PseudoFileSystems.hpp"

#include <gtest/gtest.h>
#include <sys/sysmacros.h>

namespace sorvik {
namespace {

TEST(PseudoFileSystems, TheKernelsOwnFileSystemsArePseudo) {
    for (const auto* type :
         {"proc", "sysfs", "devtmpfs", "devpts", "cgroup", "cgroup2", "tracefs", "debugfs", "securityfs",
          "pstore", "bpf", "mqueue", "hugetlbfs", "fusectl", "configfs", "efivarfs", "autofs", "binfmt_misc"})
        EXPECT_TRUE(PseudoFileSystems::isPseudoType(type)) << type;
    // The comparison is exact: "Proc" is refused for its capital, and "fuse.sshfs" although
    // "fusectl" is accepted. tmpfs is not pseudo either.
    for (const auto* type : {"ext4", "tmpfs", "btrfs", "nfs", "fuse.sshfs", "overlay", "Proc", ""})
        EXPECT_FALSE(PseudoFileSystems::isPseudoType(type)) << type;
}

TEST(PseudoFileSystems, DevicesOfPseudoMounts) {
    // Each line gives the device as major:minor in its third field and the type after the dash.
    // Only 0:21 and 0:22 remain; tmpfs on 0:23 is left out.
    const auto table = MountTable::parse("22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                                         "23 22 0:21 / /proc rw - proc proc rw\n"
                                         "24 22 0:22 / /sys rw - sysfs sysfs rw\n"
                                         "25 22 0:23 / /run rw - tmpfs tmpfs rw\n");
    EXPECT_EQ(PseudoFileSystems::devices(table),
              (std::unordered_set<std::uint64_t>{makedev(0, 21), makedev(0, 22)}));
}

} // namespace
} // namespace sorvik
