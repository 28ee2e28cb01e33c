/*
 * Checks how mountinfo text becomes mount entries, how an entry is looked up by mount point, and
 * how a volume label is found from its source. The parsing test uses fixed text, a second test
 * reads the running system's table, and the label tests build a small folder of symbolic links, so
 * no real disk needs a label. The fixture creates that folder before a label test and removes it
 * afterwards.
 */
#include "SorvikCore/MountTable.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace sorvik {
namespace {

namespace fs = std::filesystem;

TEST(MountTable, ParsesMountinfoLines) {
    // Six lines give four entries: "garbage line" lacks the fields and "x:y" is no numeric device,
    // and neither stops the lines after it.
    const auto table =
        MountTable::parse("28 1 254:0 / / rw,relatime - ext4 /dev/vda rw,discard\n"
                          "40 28 0:44 / /proc rw,nosuid shared:12 - proc proc rw\n"
                          "41 28 8:17 /sub /media/My\\040Disk rw master:3 shared:9 - vfat /dev/sdb1 rw\n"
                          "garbage line\n"
                          "42 28 x:y / /bad rw - ext4 /dev/x rw\n"
                          "43 28 8:1 / / rw - btrfs /dev/sda1 rw");
    ASSERT_EQ(table.entries().size(), 4u);
    EXPECT_EQ(table.entries()[0], (MountEntry{makedev(254, 0), "/", "/", "ext4", "/dev/vda"}));
    // The octal escape \040 becomes a space, and the two optional fields before the dash don't
    // shift the type and source.
    EXPECT_EQ(table.entries()[2],
              (MountEntry{makedev(8, 17), "/sub", "/media/My Disk", "vfat", "/dev/sdb1"}));
    // Two lines mount at "/"; the later one wins, as a later mount covers the earlier.
    EXPECT_EQ(table.entryAt("/")->source, "/dev/sda1");
    EXPECT_EQ(table.entryAt("/proc")->fileSystemType, "proc");
    EXPECT_FALSE(table.entryAt("/media"));
}

TEST(MountTable, TheLiveTableHasARoot) {
    EXPECT_TRUE(MountTable::current().entryAt("/"));
}

class MountLabel : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        folder = fs::temp_directory_path() / ("mount-label-" + std::to_string(::getpid()));
        fs::create_directories(folder / "by-label");
        std::ofstream(folder / "sda1") << "";
        std::ofstream(folder / "sdb1") << "";
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST_F(MountLabel, FindsTheLinkPointingAtTheSource) {
    fs::create_symlink("../sdb1", folder / "by-label" / "Other");
    fs::create_symlink("../sda1", folder / "by-label" / "Work\\x20Disk");
    // A link without a target must not end or break the search.
    fs::create_symlink("../missing", folder / "by-label" / "Dangling");
    const MountEntry root{makedev(8, 1), "/", "/", "ext4", (folder / "sda1").string()};
    EXPECT_EQ(MountTable::label(root, (folder / "by-label").string()), "Work Disk");

    const MountEntry overlay{makedev(0, 30), "/", "/", "overlay", "overlay"};
    EXPECT_FALSE(MountTable::label(overlay, (folder / "by-label").string()));
    EXPECT_FALSE(MountTable::label(root, (folder / "absent").string()));
}

} // namespace
} // namespace sorvik
