/*
 * Checks which mount path StartupDisk reports as already counted, first against mount tables built
 * in memory and then against the mounts of the machine that runs the tests.
 */
#include "SorvikScanner/StartupDisk.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

MountTable tableWith(std::string_view mountPoint) {
    return MountTable::parse("36 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                             "40 36 8:2 / " +
                             std::string(mountPoint) + " rw - apfs /dev/sda2 rw\n");
}

// An answer needs both a scan root that comes down to the disk root and the data volume at its
// usual place. "//./" therefore counts as "/", while "/Users" gets none even with the volume
// mounted.
TEST(StartupDisk, OnlyTheDiskRootWithADataVolumeMountedThereHasAnAlreadyCountedPath) {
    const struct {
        std::string root;
        std::string mountedAt;
        std::optional<std::string> expected;
    } cases[] = {
        {"/", "/System/Volumes/Data", "/System/Volumes/Data"},
        {"//./", "/System/Volumes/Data", "/System/Volumes/Data"},
        {"/", "/media/backup", std::nullopt},
        {"/Users", "/System/Volumes/Data", std::nullopt},
        {"/Volumes/Backup", "/System/Volumes/Data", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StartupDisk::alreadyCountedMountPath(c.root, tableWith(c.mountedAt)), c.expected) << c.root;
}

TEST(StartupDisk, ThisSystemHasNoDataVolume) {
    EXPECT_EQ(StartupDisk::alreadyCountedMountPath("/"), std::nullopt);
    EXPECT_EQ(StartupDisk::alreadyCountedMountPath("/home"), std::nullopt);
}

} // namespace
} // namespace sorvik
