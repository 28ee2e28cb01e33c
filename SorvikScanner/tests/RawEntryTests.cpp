/*
 * Checks the record made for one file system item: how its times are converted, how its type is
 * read from a raw number, and what atPath reports for real items of each type. The expected sizes
 * and identities come from lstat on the same path.
 */
#include "SorvikScanner/RawEntry.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unordered_set>

namespace sorvik {
namespace {

TEST(RawEntry, TimesCountFromTheReferenceDateAndKeepZeroForUnknown) {
    struct Row {
        std::int64_t seconds;
        std::uint32_t nanoseconds;
        double expected;
    };
    // Unix time minus 978,307,200 seconds, so 1,600,000,000.125 gives 621,692,800.125. Zero
    // seconds with zero nanoseconds means unknown and stays 0. A time exactly at the reference
    // date would also be 0, so it is moved to 0.000001 to stay known.
    const std::vector<Row> rows{
        {0, 0, 0},
        {978'307'200, 0, 0.000001},
        {978'307'200, 500'000'000, 0.5},
        {978'307'201, 250'000'000, 1.25},
        {978'307'199, 750'000'000, -0.25},
        {0, 1, -978'307'200 + 1e-9},
        {-1, 0, -978'307'201},
        {1'600'000'000, 125'000'000, 621'692'800.125},
    };
    for (const auto& row : rows)
        EXPECT_DOUBLE_EQ(RawEntry::time(row.seconds, row.nanoseconds), row.expected)
            << row.seconds << "." << row.nanoseconds;
}

TEST(RawEntry, RawTypesBeyondOtherHaveNoType) {
    EXPECT_EQ(rawEntryTypeFromRaw(0), RawEntryType::file);
    EXPECT_EQ(rawEntryTypeFromRaw(3), RawEntryType::other);
    // The first number after the last type; it gives no value instead of being cast to a type that
    // does not exist.
    EXPECT_EQ(rawEntryTypeFromRaw(4), std::nullopt);
    EXPECT_EQ(rawEntryTypeFromRaw(255), std::nullopt);
}

TEST(RawEntry, AtPathExaminesTheItemItselfAndNamesItByItsLastComponent) {
    FixtureBuilder fixture("AtPath");
    fixture.file("folder/data", 5000);
    fixture.symbolicLink("link", "folder");
    fixture.hardLink("second", "folder/data");
    ASSERT_EQ(::mkfifo(fixture.path("pipe").c_str(), 0600), 0);

    struct Row {
        std::string path;
        std::string name;
        RawEntryType type;
        std::int64_t logical;
        std::uint32_t links;
    };
    // A link's size is the length of its target, six bytes for "folder". Folders report a logical
    // size of 0 and one link whatever lstat says, and trailing slashes do not change the name.
    const std::vector<Row> rows{
        {fixture.path("folder"), "folder", RawEntryType::directory, 0, 1},
        {fixture.path("folder") + "//", "folder", RawEntryType::directory, 0, 1},
        {fixture.path("folder/data"), "data", RawEntryType::file, 5000, 2},
        {fixture.path("link"), "link", RawEntryType::symbolicLink, 6, 1},
        {fixture.path("pipe"), "pipe", RawEntryType::other, 0, 1},
        {"/", "/", RawEntryType::directory, 0, 1},
    };
    for (const auto& row : rows) {
        const auto entry = RawEntry::atPath(row.path);
        ASSERT_TRUE(entry) << row.path;
        struct stat status {};
        // lstat, not stat, so that the link itself is compared and not the folder it points to.
        ASSERT_EQ(::lstat(row.path.c_str(), &status), 0);
        EXPECT_EQ(entry->name, row.name) << row.path;
        EXPECT_EQ(entry->type, row.type) << row.path;
        EXPECT_EQ(entry->logicalSize, row.logical) << row.path;
        // Folders included: their own blocks count as du counts them.
        EXPECT_EQ(entry->allocatedSize, std::int64_t{status.st_blocks} * 512) << row.path;
        EXPECT_EQ(entry->linkCount, row.links) << row.path;
        EXPECT_EQ(entry->identity(), (FileSystemIdentity{status.st_dev, status.st_ino})) << row.path;
        EXPECT_EQ(entry->errorCode, 0);
    }
    EXPECT_FALSE(RawEntry::atPath(fixture.path("missing")));
    // A path that goes on below a plain file gives no entry, just like a missing one.
    EXPECT_FALSE(RawEntry::atPath(fixture.path("folder/data/below")));
}

TEST(RawEntry, DerivedFactsComeFromTheNameAndAttributes) {
    RawEntry entry;
    entry.name = ".config";
    EXPECT_TRUE(entry.isHidden());
    entry.name = "visible.txt";
    EXPECT_FALSE(entry.isHidden());
    EXPECT_FALSE(entry.isCompressed());
    entry.attributes = STATX_ATTR_COMPRESSED;
    EXPECT_TRUE(entry.isCompressed());
    EXPECT_FALSE(entry.isDataless());
}

TEST(RawEntry, EqualityAndHashingCoverEveryField) {
    RawEntry base;
    base.name = "n";
    // Twelve copies, each then changed in exactly one field, so an equality that skipped a field
    // would fail for that copy.
    std::vector<RawEntry> variants(12, base);
    variants[0].name = "m";
    variants[1].type = RawEntryType::file;
    variants[2].fileIdentifier = 1;
    variants[3].device = 1;
    variants[4].linkCount = 2;
    variants[5].logicalSize = 1;
    variants[6].allocatedSize = 1;
    variants[7].modified = 1;
    variants[8].accessed = 1;
    variants[9].created = 1;
    variants[10].isMountPoint = true;
    variants[11].errorCode = 1;
    std::unordered_set<RawEntry> set{base};
    for (const auto& variant : variants) {
        EXPECT_NE(variant, base);
        set.insert(variant);
    }
    // Thirteen distinct entries: the set would be smaller if any two variants were equal to each
    // other.
    EXPECT_EQ(set.size(), variants.size() + 1);
}

} // namespace
} // namespace sorvik
