/*
 * Exercises the fixture builder against the real file system: each test makes its own builder,
 * creates items below its root and inspects them with direct system calls or plain reads instead
 * of asking the builder. The first tests cover roots, files and dates, later ones links, locked
 * folders and removal. Checks that depend on permissions go through unprivileged::run, since root
 * would pass by the locks. Such a check may run in a child process, so it reports by its return
 * number and the parent makes the assertion.
 */
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/FixtureError.hpp"
#include "SorvikTestSupport/Unprivileged.hpp"

#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvik {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps each byte as stored, including NUL. The stream is read through its buffer, so
// white space is not skipped, and a file that cannot be opened reads as an empty string.
std::string readAll(const fs::path& item) {
    std::ifstream in(item, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// lstat describes a link itself, not its target, which the link tests rely on. On failure the
// expectation is recorded and the zeroed status is returned, so the test goes on.
struct stat lstatOf(const fs::path& item) {
    struct stat status {};
    EXPECT_EQ(::lstat(item.c_str(), &status), 0) << item;
    return status;
}

// A date with a fraction that a double holds exactly at today's magnitude.
const Date someDate = Date::fromUnixSeconds(1'600'000'000.25);

TEST(FixtureBuilder, RootIsNamedAfterTheFixtureInsideTheResolvedBaseFolder) {
    FixtureBuilder base("Base");
    base.directory("real");
    base.symbolicLink("alias", "real");

    FixtureBuilder fixture("Names", base.url("alias"));
    // The base was given through the link "alias", yet the root's parent must be "real": the
    // builder resolves links in the base, which keeps later path comparisons exact.
    EXPECT_EQ(fixture.root().parent_path(), base.url("real"));
    EXPECT_TRUE(
        std::regex_match(fixture.root().filename().string(),
                         std::regex("SorvikFixture-Names-[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}")));
    EXPECT_TRUE(fs::is_directory(fixture.root()));
    EXPECT_EQ(fixture.url(""), fixture.root());
    EXPECT_EQ(fixture.path(""), fixture.root().string());
    EXPECT_EQ(fixture.path("a/b"), fixture.root().string() + "/a/b");
    // The relative path is appended as text, so a leading slash still stays below the root.
    // Joining with the path operator / would have replaced the root with "/etc".
    EXPECT_EQ(fixture.path("/etc"), fixture.root().string() + "//etc");
    EXPECT_EQ(fixture.directory(""), fixture.root());
}

TEST(FixtureBuilder, SeparateBuildersNeverShareARoot) {
    FixtureBuilder first("Same"), second("Same");
    EXPECT_NE(first.root(), second.root());
}

TEST(FixtureBuilder, WritesFilesOfTheRequestedSizeAndContents) {
    FixtureBuilder fixture("Files");
    struct Case {
        const char* name;
        std::int64_t size;
        std::string expected;
    };
    // The first case also needs its parent folders created. A negative size counts as zero and
    // yields an empty file.
    const std::vector<Case> cases{
        {"deep/folders/filled", 3'000'000, std::string(3'000'000, 'Z')},
        {"one-byte", 1, "Z"},
        {"empty", 0, ""},
        {"negative", -5, ""},
    };
    for (const auto& c : cases) {
        const auto item = fixture.file(c.name, c.size);
        EXPECT_EQ(item, fixture.url(c.name));
        EXPECT_EQ(readAll(item), c.expected) << c.name;
    }
    // The length is given because the literal holds a NUL, at which the plain constructor would
    // stop after "exact". The count is 5 + 1 + 5 + 1 = 12 bytes.
    const std::string bytes("exact\0bytes\xFF", 12);
    EXPECT_EQ(readAll(fixture.file("contents", bytes)), bytes);
}

TEST(FixtureBuilder, RewritingAFileReplacesItsContents) {
    FixtureBuilder fixture("Rewrite");
    fixture.file("f", 100);
    // Going from 100 bytes to 3 shows that the old contents are cut off; without truncation 97 old
    // bytes would remain.
    fixture.file("f", 3);
    EXPECT_EQ(readAll(fixture.url("f")), "ZZZ");
    fixture.file("f", "x");
    EXPECT_EQ(readAll(fixture.url("f")), "x");
}

TEST(FixtureBuilder, SparseFileHasItsLogicalSizeWithoutItsBlocks) {
    FixtureBuilder fixture("Sparse");
    const auto item = fixture.sparseFile("sparse", 10'000'000'000);
    const auto status = lstatOf(item);
    EXPECT_EQ(status.st_size, 10'000'000'000);
    // st_blocks counts units of 512 bytes, whatever the file system's own block size. The limit of
    // 1 MiB leaves room for bookkeeping while ruling out that the 10,000,000,000 bytes were
    // written.
    EXPECT_LT(status.st_blocks * 512, 1'048'576);
}

TEST(FixtureBuilder, FileOpenFailureNamesTheAbsolutePath) {
    FixtureBuilder fixture("OpenFailure");
    fixture.directory("taken");
    try {
        fixture.file("taken", 1);
        FAIL() << "writing over a folder succeeded";
    } catch (const FixtureError& error) {
        // A failed open reports the absolute path, whereas dating or locking a missing item
        // reports the relative path it was given.
        EXPECT_EQ(error, FixtureError(EISDIR, fixture.path("taken")));
    }
}

TEST(FixtureBuilder, PatternFilesAreDeterministicPerSeed) {
    struct Case {
        std::uint8_t seed;
        std::vector<unsigned char> firstEight;
    };
    // Fixed bytes guard the generator itself: comparing two runs alone would not notice a change
    // that alters both in the same way.
    const std::vector<Case> cases{
        {0, {0x00, 0xDC, 0x04, 0x65, 0xAA, 0x1F, 0xAD, 0x1D}},
        {1, {0x98, 0xD3, 0x08, 0x98, 0x6D, 0x8B, 0xDC, 0x12}},
        {255, {0x25, 0x48, 0x06, 0x14, 0xAE, 0x36, 0x42, 0x07}},
    };
    FixtureBuilder fixture("Pattern");
    for (const auto& c : cases) {
        const std::string expected(c.firstEight.begin(), c.firstEight.end());
        const auto name = "seed" + std::to_string(c.seed);
        EXPECT_EQ(readAll(fixture.patternFile(name, c.seed, 8)), expected) << name;
        // The first 8 bytes must not depend on the requested length, so a shorter pattern file is
        // a prefix of a longer one with the same seed.
        const auto longer = readAll(fixture.patternFile(name + "-long", c.seed, 4096));
        EXPECT_EQ(longer.substr(0, 8), expected) << name;
        EXPECT_EQ(readAll(fixture.patternFile(name + "-again", c.seed, 4096)), longer) << name;
    }
    EXPECT_NE(FixtureBuilder::patternBytes(1, 64), FixtureBuilder::patternBytes(2, 64));
    EXPECT_EQ(readAll(fixture.patternFile("nothing", 7, 0)), "");
}

TEST(FixtureBuilder, DatesCarrySecondsAndNanoseconds) {
    FixtureBuilder fixture("Dates");
    fixture.file("folder/file", 1, someDate);
    const auto status = lstatOf(fixture.url("folder/file"));
    EXPECT_EQ(status.st_mtim.tv_sec, 1'600'000'000);
    EXPECT_EQ(status.st_mtim.tv_nsec, 250'000'000);
    EXPECT_EQ(status.st_atim.tv_sec, 1'600'000'000);
    EXPECT_EQ(status.st_atim.tv_nsec, 250'000'000);

    // Nanoseconds must not be negative, so a date before 1970 rounds its seconds down: -1.5
    // becomes -2 seconds plus 500,000,000 nanoseconds. Cutting off toward zero would give -1 and a
    // wrong fraction.
    const auto before = Date::fromUnixSeconds(-1.5);
    fixture.directory("old", before);
    EXPECT_EQ(lstatOf(fixture.url("old")).st_mtim.tv_sec, -2);
    EXPECT_EQ(lstatOf(fixture.url("old")).st_mtim.tv_nsec, 500'000'000);
}

TEST(FixtureBuilder, DatingALinkLeavesItsTargetAlone) {
    FixtureBuilder fixture("LinkDates");
    fixture.file("target", 1, Date::fromUnixSeconds(1'000'000'000));
    fixture.symbolicLink("link", "target");
    fixture.setModificationDate(someDate, "link");
    EXPECT_EQ(lstatOf(fixture.url("link")).st_mtim.tv_sec, 1'600'000'000);
    EXPECT_EQ(lstatOf(fixture.url("target")).st_mtim.tv_sec, 1'000'000'000);
}

TEST(FixtureBuilder, DatingAMissingItemNamesTheRelativePath) {
    FixtureBuilder fixture("MissingDate");
    try {
        fixture.setModificationDate(someDate, "no/such");
        FAIL() << "dating a missing item succeeded";
    } catch (const FixtureError& error) {
        EXPECT_EQ(error, FixtureError(ENOENT, "no/such"));
    }
}

TEST(FixtureBuilder, DatesEveryFolderBelowExceptTheExceptions) {
    FixtureBuilder fixture("FolderDates");
    const auto old = Date::fromUnixSeconds(1'000'000'000);
    for (const auto* folder : {"top/a/inner", "top/skip/below", "top/.hidden", "outside"})
        fixture.directory(folder);
    fixture.file("top/a/file", 1);
    fixture.symbolicLink("top/link", "../outside");
    // The empty path means the root, so this first gives the folders a known old date. It comes
    // after the items are made, because adding an entry renews its folder's modification time.
    fixture.setDirectoryModificationDates("", old, {});

    // "top/./skip" must match "top/skip", so exceptions are compared in normalized form, and one
    // that does not exist is ignored. An exception spares that folder alone: "top/skip/below" is
    // still dated.
    fixture.setDirectoryModificationDates("top", someDate, {"top/./skip", "top/missing"});

    struct Case {
        const char* item;
        bool dated;
    };
    const std::vector<Case> cases{
        {"top", true},         {"top/a", true},          {"top/a/inner", true},
        {"top/.hidden", true}, {"top/skip/below", true}, {"top/skip", false},
        {"top/a/file", false}, {"top/link", false},      {"outside", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lstatOf(fixture.url(c.item)).st_mtim.tv_sec == 1'600'000'000, c.dated) << c.item;
}

TEST(FixtureBuilder, LinksAreMadeAsAsked) {
    FixtureBuilder fixture("Links");
    fixture.file("data/original", 10);
    // The target is stored as written and resolved from the link's own folder, so "links/" plus
    // "../data/original" leads to "data/original".
    fixture.symbolicLink("links/relative", "../data/original");
    fixture.symbolicLink("links/dangling", "nowhere");
    fixture.hardLink("links/hard", "data/original");

    EXPECT_EQ(fs::read_symlink(fixture.url("links/relative")), "../data/original");
    EXPECT_EQ(readAll(fixture.url("links/relative")), std::string(10, 'Z'));
    EXPECT_EQ(fs::read_symlink(fixture.url("links/dangling")), "nowhere");
    EXPECT_EQ(lstatOf(fixture.url("links/hard")).st_ino, lstatOf(fixture.url("data/original")).st_ino);
    // The count of 2 is the original name and the hard link; symbolic links do not add to it.
    EXPECT_EQ(lstatOf(fixture.url("data/original")).st_nlink, 2u);

    EXPECT_THROW(fixture.symbolicLink("links/dangling", "again"), fs::filesystem_error);
    EXPECT_THROW(fixture.hardLink("links/more", "data/missing"), fs::filesystem_error);
}

// An unreadable folder cannot be opened; an unsearchable one opens, but its entries cannot be
// examined. The check gives the error of the open, else 100 and that of the entry's status.
TEST(FixtureBuilder, LockedFoldersRefuseWhatTheirModeSays) {
    struct Case {
        const char* label;
        void (FixtureBuilder::*lock)(std::string_view);
        unsigned mode;
        int refused;
    };
    // Mode 0444 lets a folder be opened and listed, but without the search bit its entries cannot
    // be examined. Adding 100 tells a refused entry from a refused open and keeps the number
    // within the exit status range.
    const Case cases[]{{"unreadable", &FixtureBuilder::makeUnreadable, 0, EACCES},
                       {"unsearchable", &FixtureBuilder::makeUnsearchable, 0444, 100 + EACCES}};
    for (const auto& row : cases) {
        FixtureBuilder fixture("Locked");
        fixture.file("locked/secret", 4);
        (fixture.*row.lock)("locked");
        // The mask drops the file type bits and keeps permissions with the set-id and sticky bits.
        EXPECT_EQ(lstatOf(fixture.url("locked")).st_mode & 07777, row.mode) << row.label;

        const auto path = fixture.path("locked");
        const int result = unprivileged::run([&] {
            const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
            if (fd < 0)
                return errno;
            struct stat status {};
            const int examined = ::fstatat(fd, "secret", &status, AT_SYMLINK_NOFOLLOW);
            // Saved before the close, which could overwrite errno.
            const int error = errno;
            ::close(fd);
            return examined == 0 ? 0 : 100 + error;
        });
        EXPECT_EQ(result, row.refused) << row.label;
    }
}

TEST(FixtureBuilder, MakeUnreadableOnAMissingItemThrowsAndLocksNothing) {
    FixtureBuilder fixture("UnreadableMissing");
    try {
        fixture.makeUnreadable("gone");
        FAIL() << "locking a missing item succeeded";
    } catch (const FixtureError& error) {
        EXPECT_EQ(error.errorNumber(), ENOENT);
        EXPECT_EQ(error.path(), "gone");
        EXPECT_EQ(error.description(), "No such file or directory (gone)");
    }
}

// Runs as an unprivileged owner of a fresh folder, where a mode 000 folder really blocks removal.
class FixtureRemoval : public ::testing::Test {
protected:
    // As root, the base folder is handed to the user the child becomes, or the child could not
    // create fixtures in it. Without root the process already owns it. A failed assertion here
    // keeps the test body from running.
    void SetUp() override {
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(base_.path("").c_str(), unprivileged::userID, unprivileged::userID), 0);
        }
    }
    FixtureBuilder base_{"RemovalBase"};
};

TEST_F(FixtureRemoval, RemoveGivesBackPermissionsAndDeletesEverything) {
    const auto folder = base_.root();
    const int result = unprivileged::run([&] {
        FixtureBuilder fixture("Remove", folder);
        fixture.file("locked/inner/deeper/file", 4);
        // The inner folder is locked first: once "locked" has mode 000, its owner can no longer
        // reach anything inside.
        fixture.makeUnreadable("locked/inner");
        fixture.makeUnreadable("locked");
        const auto root = fixture.root();
        fixture.remove();
        // A second removal must pass quietly, though the root is already gone.
        fixture.remove();
        return fs::exists(root) ? 1 : 0;
    });
    EXPECT_EQ(result, 0);
}

TEST_F(FixtureRemoval, StaleFixturesOfTheNameAreRemovedAndOthersKept) {
    const auto folder = base_.root();
    // A name matches when it starts with "SorvikFixture-Tree-", even with nothing after the last
    // hyphen. Without that hyphen in the comparison, "SorvikFixture-TreeLonger-2" would be taken
    // as well.
    const std::vector<std::string> stale{"SorvikFixture-Tree-1", "SorvikFixture-Tree-"};
    const std::vector<std::string> kept{"SorvikFixture-TreeLonger-2", "SorvikFixture-Other-3", "Tree-4",
                                        "SorvikFixture-Tree"};
    const int result = unprivileged::run([&] {
        for (const auto& name : stale) {
            fs::create_directories(folder / name / "locked/inner");
            std::ofstream(folder / name / "locked/inner/file") << "x";
            // Removal has to delete this link itself; following it would lead out of the fixture
            // to the root of the file system.
            fs::create_symlink("/", folder / name / "link-to-root");
            ::chmod((folder / name / "locked/inner").c_str(), 0);
            ::chmod((folder / name / "locked").c_str(), 0);
        }
        for (const auto& name : kept)
            fs::create_directories(folder / name);
        FixtureBuilder::removeStaleFixtures("Tree", folder);
        // The return number says which half failed: 1 for a stale folder left behind, 2 for a
        // folder wrongly removed.
        for (const auto& name : stale)
            if (fs::exists(folder / name))
                return 1;
        for (const auto& name : kept)
            if (!fs::exists(folder / name))
                return 2;
        return 0;
    });
    EXPECT_EQ(result, 0);
}

TEST(FixtureBuilder, RemoveStaleFixturesInAMissingFolderDoesNothing) {
    FixtureBuilder fixture("NoFolder");
    FixtureBuilder::removeStaleFixtures("Tree", fixture.url("missing"));
    EXPECT_TRUE(fs::is_directory(fixture.root()));
}

TEST(FixtureBuilder, DaysAgoCountsWholeAndFractionalDays) {
    const Date reference{1'000'000};
    // One and a half days are 1.5 × 86,400 = 129,600 seconds, which gives 870,400.
    EXPECT_EQ(FixtureBuilder::daysAgo(1.5, reference).secondsSinceReference, 1'000'000 - 129'600);
    EXPECT_EQ(FixtureBuilder::daysAgo(0, reference), reference);
}

} // namespace
} // namespace sorvik
