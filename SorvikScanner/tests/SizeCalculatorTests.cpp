/*
 * Checks how the size of a file with several links is shared out: the first link a calculator
 * meets gets the full size and later ones get zero, with files told apart by device and inode.
 * Hand-made entries test the rules and real hard links test whole listings, alone and from eight
 * threads. A calculator remembers what it has met, so each test makes its own.
 */
#include "SorvikScanner/BulkFileEnumerator.hpp"
#include "SorvikScanner/SizeCalculator.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace sorvik {
namespace {

using Contribution = SizeCalculator::Contribution;

// The sizes are fixed, so a contribution is either 100 and 4096 or nothing.
RawEntry entryOf(RawEntryType type, std::uint32_t links, std::uint64_t device, std::uint64_t inode) {
    RawEntry entry;
    entry.type = type;
    entry.linkCount = links;
    entry.device = device;
    entry.fileIdentifier = inode;
    entry.logicalSize = 100;
    entry.allocatedSize = 4096;
    return entry;
}

TEST(SizeCalculator, LinksOfOneFileInAFolderCountOnce) {
    FixtureBuilder fixture("ThreeLinks");
    fixture.file("folder/a", 5000);
    fixture.hardLink("folder/b", "folder/a");
    fixture.hardLink("folder/c", "folder/a");
    SizeCalculator calculator;
    std::vector<Contribution> contributions;
    // The order of the listing does not matter: whichever of the three names comes first carries
    // the size.
    BulkFileEnumerator().listDirectory(fixture.path("folder"), std::nullopt, [&](const RawEntry& entry) {
        contributions.push_back(calculator.contribution(entry));
    });
    ASSERT_EQ(contributions.size(), 3u);
    // Blocks on disk depend on the file system, so the first contribution supplies the figure and
    // is only required to be above zero.
    const auto allocated = contributions[0].allocated;
    EXPECT_GT(allocated, 0);
    EXPECT_EQ(contributions[0], (Contribution{5000, allocated, true, false}));
    EXPECT_EQ(contributions[1], (Contribution{0, 0, true, true}));
    EXPECT_EQ(contributions[2], (Contribution{0, 0, true, true}));
}

TEST(SizeCalculator, OnlyRegularFilesWithSeveralLinksAreShared) {
    struct Row {
        const char* label;
        RawEntry entry;
        Contribution expected;
    };
    // Order matters, as all rows go through one calculator. Inode 10 on device 1 is met with one
    // link, then twice with two, and only the last of these gives zero.
    const std::vector<Row> rows{
        {"single link", entryOf(RawEntryType::file, 1, 1, 10), {100, 4096, false, false}},
        {"first of two", entryOf(RawEntryType::file, 2, 1, 10), {100, 4096, true, false}},
        {"second of two", entryOf(RawEntryType::file, 2, 1, 10), {0, 0, true, true}},
        {"same inode, other device", entryOf(RawEntryType::file, 2, 2, 10), {100, 4096, true, false}},
        {"folder", entryOf(RawEntryType::directory, 3, 1, 20), {100, 4096, false, false}},
        {"folder again", entryOf(RawEntryType::directory, 3, 1, 20), {100, 4096, false, false}},
        {"link", entryOf(RawEntryType::symbolicLink, 3, 1, 30), {100, 4096, false, false}},
        {"link again", entryOf(RawEntryType::symbolicLink, 3, 1, 30), {100, 4096, false, false}},
        {"other", entryOf(RawEntryType::other, 3, 1, 40), {100, 4096, false, false}},
        {"other again", entryOf(RawEntryType::other, 3, 1, 40), {100, 4096, false, false}},
        // The folder, link and other entries above left nothing behind for a file to meet.
        {"file where the folder was", entryOf(RawEntryType::file, 2, 1, 20), {100, 4096, true, false}},
        {"file where the link was", entryOf(RawEntryType::file, 2, 1, 30), {100, 4096, true, false}},
    };
    SizeCalculator calculator;
    for (const auto& row : rows)
        EXPECT_EQ(calculator.contribution(row.entry), row.expected) << row.label;
}

// With a link count of 1 nothing is remembered, so the same inode met later with two links still
// gets its full size.
TEST(SizeCalculator, ASingleLinkFileLeavesNoMarkForALaterLink) {
    SizeCalculator calculator;
    EXPECT_EQ(calculator.contribution(entryOf(RawEntryType::file, 1, 1, 10)),
              (Contribution{100, 4096, false, false}));
    EXPECT_EQ(calculator.contribution(entryOf(RawEntryType::file, 2, 1, 10)),
              (Contribution{100, 4096, true, false}));
}

TEST(SizeCalculator, LinksSpreadOverFoldersAndThreadsCountOnce) {
    FixtureBuilder fixture("SpreadLinks");
    constexpr int folders = 64;
    // This name lies outside the listed folders, so only the 128 links inside them are met.
    fixture.file("shared", 7000);
    for (int i = 0; i < folders; ++i) {
        const auto folder = "f" + std::to_string(i);
        fixture.hardLink(folder + "/link", "shared");
        fixture.hardLink(folder + "/second", "shared");
        fixture.file(folder + "/own", 10);
    }
    SizeCalculator calculator;
    const BulkFileEnumerator enumerator;
    std::atomic<std::int64_t> logical = 0, counted = 0, additional = 0;
    std::atomic<int> next = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            // The atomic counter gives each folder to exactly one thread, while links to the one
            // file reach the calculator from several threads at once.
            for (int i = next++; i < folders; i = next++)
                enumerator.listDirectory(fixture.path("f" + std::to_string(i)), std::nullopt,
                                         [&](const RawEntry& entry) {
                                             const auto share = calculator.contribution(entry);
                                             logical += share.logical;
                                             // Adds 1 for a link that carried the size and 0 for
                                             // others.
                                             counted += share.isHardLinked && !share.isAdditionalLink;
                                             additional += share.isAdditionalLink;
                                         });
        });
    for (auto& thread : threads)
        thread.join();
    // 7000 once and 64 files of 10 bytes make 7640. Of the 128 links one is counted and 127 are
    // additional, whichever thread came first.
    EXPECT_EQ(logical, 7000 + folders * 10);
    EXPECT_EQ(counted, 1);
    EXPECT_EQ(additional, 2 * folders - 1);
}

} // namespace
} // namespace sorvik
