/*
 * Runs one set of contract tests against three enumerator set-ups: BulkFileEnumerator at its
 * default buffer size, the same class asked for a buffer of 0, and FoundationFileEnumerator. Each
 * test builds a folder on the real file system, or reads "/", and lists it through list(), which
 * gathers the visitor calls and the outcome. The results are then held against fixed values,
 * against lstat and statx, or against another listing. Tests of refused access do their listing
 * inside unprivileged::run, because root is not held back by mode bits. Three further tests cover
 * BulkFileEnumerator alone.
 */
#include "SorvikScanner/BulkFileEnumerator.hpp"
#include "SorvikScanner/FoundationFileEnumerator.hpp"
#include "SorvikScanner/PackageDetector.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/Unprivileged.hpp"

#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace sorvik {

// GoogleTest finds PrintTo by argument-dependent lookup, so this overload has to sit in the
// namespace of ListingError. Moved into the unnamed namespace below, it would no longer be found
// and failures would fall back to the generic printing.
void PrintTo(const ListingError& error, std::ostream* out) {
    *out << listingErrorCaseTable.name(error.which());
}

namespace {

using Listing = std::map<std::string, RawEntry>;

// Result of one listing. The map sorts entries by name, so two listings compare equal whatever
// order the enumerator reported them in.
struct Listed {
    ListingOutcome outcome;
    Listing entries;
    // Counts visitor calls, not stored entries. The map keeps only the first entry of a name, so a
    // name reported twice shows up only as visits exceeding entries.size().
    std::size_t visits = 0;
};

// Lists one folder and copies each entry, since the reference is handed over only for the visitor
// call. With expected left at nullopt, the enumerator is given no identity to compare the folder
// with.
Listed list(const FileEnumerator& enumerator, const std::string& path,
            const std::optional<FileSystemIdentity>& expected = std::nullopt) {
    Listed listed{FileSystemIdentity{}, {}, 0};
    listed.outcome = enumerator.listDirectory(path, expected, [&](const RawEntry& entry) {
        ++listed.visits;
        listed.entries.emplace(entry.name, entry);
    });
    return listed;
}

// Uses lstat, so a symbolic link yields its own identity and not that of its target. The check is
// an EXPECT because ASSERT macros return without a value and cannot be used in a function that
// returns one.
FileSystemIdentity identityOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return {status.st_dev, status.st_ino};
}

// Makes a name fit for a trace line: bytes outside printable ASCII become hex escapes, so
// "new\nline" prints as new\xaline. The loop variable is unsigned so that bytes from 0x80 up are
// not negative, and the cast to int makes the stream write a number instead of the raw byte.
std::string printable(const std::string& name) {
    std::ostringstream out;
    for (const unsigned char c : name)
        if (c >= 0x20 && c < 0x7F)
            out << c;
        else
            out << "\\x" << std::hex << static_cast<int>(c);
    return out.str();
}

// A quarter second is exact in binary, so the fraction survives the conversions between a double
// and seconds with nanoseconds (250,000,000 here) without rounding.
const Date fractionDate = Date::fromUnixSeconds(1'600'000'000.25);
// 255 bytes is the longest name Linux accepts for one path component; the 256-byte name used
// further down is one over.
const std::string longName(255, 'n');
// This and the next name both display as "café", once with the single code point U+00E9 and once
// as "e" plus the combining accent U+0301. They differ in bytes, so an enumerator that normalized
// names would merge or rename them.
const std::string composed = "caf\xC3\xA9";
const std::string decomposed = "cafe\xCC\x81";
// 0xFF and 0xFE occur nowhere in valid UTF-8. The name must come back byte for byte, neither
// dropped nor repaired.
const std::string invalid = "bad\xFF\xFE name";

// A folder "tree" holding one entry of every kind a scan meets.
class ListingFixture {
public:
    // Puts exactly 20 entries directly in "tree" and two in "tree/folder"; tests below rely on
    // both counts. Most files have a size of their own, so an entry paired with the wrong name is
    // noticed, for instance 5 against 6 for the two spellings of "café". An entry added here also
    // needs a change in expectedNames and in the totals 220 and 302.
    ListingFixture() {
        fixture.file("tree/plain.txt", 1234, fractionDate);
        fixture.file("tree/folder/inside", 1);
        fixture.file("tree/Thing.app/Contents/Info", 10);
        fixture.directory("tree/empty");
        fixture.symbolicLink("tree/link-to-folder", "folder");
        fixture.symbolicLink("tree/link-to-file", "plain.txt");
        fixture.symbolicLink("tree/dangling", "nowhere/at/all");
        fixture.sparseFile("tree/sparse.img", 1LL << 30);
        fixture.file("tree/original", 10'000);
        fixture.hardLink("tree/hard-link", "tree/original");
        fixture.hardLink("tree/folder/hard-link-2", "tree/original");
        fixture.file("tree/with space.txt", 3);
        fixture.file("tree/new\nline", 4);
        fixture.file("tree/" + composed, 5);
        fixture.file("tree/" + decomposed, 6);
        fixture.file("tree/" + invalid, 7);
        fixture.file("tree/" + longName, 8);
        fixture.file("tree/.hidden", 9);
        fixture.file("tree/epoch", 1, Date::fromUnixSeconds(0));
        fixture.file("tree/reference", 1, Date{0});
        EXPECT_EQ(::mkfifo(fixture.path("tree/pipe").c_str(), 0600), 0);
        // Dated last: adding entries changes a folder's times.
        fixture.setDirectoryModificationDates("tree", fractionDate, {});
        fixture.setModificationDate(fractionDate, "tree/link-to-folder");
    }

    std::string tree() const { return fixture.path("tree"); }

    FixtureBuilder fixture{"Listing"};
};

// Holds a factory and not an enumerator, because test parameters must be copyable and a unique_ptr
// is not. It also gives each test a new enumerator.
struct EnumeratorKind {
    const char* name;
    std::function<std::unique_ptr<FileEnumerator>()> make;
};

void PrintTo(const EnumeratorKind& kind, std::ostream* out) {
    *out << kind.name;
}

// The 0 in the second kind is raised to minimumBufferSize, so the whole contract also runs with
// the smallest buffer the class allows.
const std::vector<EnumeratorKind> enumeratorKinds{
    {"Bulk", [] { return std::make_unique<BulkFileEnumerator>(); }},
    {"BulkSmallBuffer", [] { return std::make_unique<BulkFileEnumerator>(0); }},
    {"Foundation", [] { return std::make_unique<FoundationFileEnumerator>(); }},
};

class FileEnumeratorContract : public ::testing::TestWithParam<EnumeratorKind> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam() may be used in
    // a member initializer.
    std::unique_ptr<FileEnumerator> enumerator = GetParam().make();
};

TEST_P(FileEnumeratorContract, ListsEveryKindOfEntryAsTheFileSystemHoldsIt) {
    ListingFixture tree;
    const auto listed = list(*enumerator, tree.tree());
    // If the outcome holds an error, std::get throws and the test fails here, before the entries
    // are looked at.
    ASSERT_EQ(std::get<FileSystemIdentity>(listed.outcome), identityOf(tree.tree()));

    const std::set<std::string> expectedNames{
        "plain.txt",  "folder",   "Thing.app", "empty",          "link-to-folder", "link-to-file", "dangling",
        "sparse.img", "original", "hard-link", "with space.txt", "new\nline",      composed,       decomposed,
        invalid,      longName,   ".hidden",   "epoch",          "reference",      "pipe"};
    std::set<std::string> names;
    for (const auto& [name, entry] : listed.entries)
        names.insert(name);
    EXPECT_EQ(names, expectedNames);
    EXPECT_EQ(listed.visits, expectedNames.size());

    struct Row {
        std::string name;
        RawEntryType type;
        std::int64_t logical;
        std::uint32_t links;
    };
    // Directories are expected with size 0 and one link, whatever lstat reports for them. A
    // symbolic link's size is the length of its target text: 6 for "folder", 9 for "plain.txt", 14
    // for "nowhere/at/all". "original" has three links because a third name lies in "tree/folder",
    // outside this listing. "epoch" and "reference" have no row; the test of times looks at them.
    const std::vector<Row> rows{
        {"plain.txt", RawEntryType::file, 1234, 1},
        {"folder", RawEntryType::directory, 0, 1},
        {"Thing.app", RawEntryType::directory, 0, 1},
        {"empty", RawEntryType::directory, 0, 1},
        {"link-to-folder", RawEntryType::symbolicLink, 6, 1},
        {"link-to-file", RawEntryType::symbolicLink, 9, 1},
        {"dangling", RawEntryType::symbolicLink, 14, 1},
        {"sparse.img", RawEntryType::file, 1LL << 30, 1},
        {"original", RawEntryType::file, 10'000, 3},
        {"hard-link", RawEntryType::file, 10'000, 3},
        {"with space.txt", RawEntryType::file, 3, 1},
        {"new\nline", RawEntryType::file, 4, 1},
        {composed, RawEntryType::file, 5, 1},
        {decomposed, RawEntryType::file, 6, 1},
        {invalid, RawEntryType::file, 7, 1},
        {longName, RawEntryType::file, 8, 1},
        {".hidden", RawEntryType::file, 9, 1},
        {"pipe", RawEntryType::other, 0, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(printable(row.name));
        ASSERT_TRUE(listed.entries.contains(row.name));
        const auto& entry = listed.entries.at(row.name);
        const auto path = tree.tree() + "/" + row.name;
        struct stat status {};
        ASSERT_EQ(::lstat(path.c_str(), &status), 0);
        EXPECT_EQ(entry.type, row.type);
        EXPECT_EQ(entry.logicalSize, row.logical);
        // st_blocks counts units of 512 bytes, whatever block size the file system itself uses.
        EXPECT_EQ(entry.allocatedSize, status.st_blocks * 512);
        EXPECT_EQ(entry.linkCount, row.links);
        EXPECT_EQ(entry.identity(), identityOf(path));
        EXPECT_EQ(entry.errorCode, 0);
        EXPECT_FALSE(entry.isMountPoint);
        EXPECT_EQ(entry.isHidden(), row.name == ".hidden");
    }
    // The file is 1 GiB long but has to occupy less than 1 MiB, which shows that the allocated
    // size is not derived from the length.
    EXPECT_LT(listed.entries.at("sparse.img").allocatedSize, 1 << 20);
    EXPECT_EQ(listed.entries.at("hard-link").identity(), listed.entries.at("original").identity());
    EXPECT_TRUE(PackageDetector::isPackage("Thing.app"));
}

TEST_P(FileEnumeratorContract, TimesKeepTheirFractionsAndTheBirthTime) {
    ListingFixture tree;
    const auto listed = list(*enumerator, tree.tree());
    const double expected = fractionDate.secondsSinceReference;
    for (const auto* name : {"plain.txt", "folder", "link-to-folder"}) {
        const auto& entry = listed.entries.at(name);
        EXPECT_DOUBLE_EQ(entry.modified, expected) << name;
        EXPECT_DOUBLE_EQ(entry.accessed, expected) << name;

        struct statx status {};
        ASSERT_EQ(
            ::statx(AT_FDCWD, (tree.tree() + "/" + name).c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &status),
            0);
        // Not every file system records a birth time, and statx tells through the returned mask
        // whether it did. Where it did, the value must be recent, as the fixture's back-dating
        // does not reach it, and must match statx exactly. Otherwise the entry has to hold 0,
        // meaning unknown.
        if (status.stx_mask & STATX_BTIME) {
            EXPECT_GT(entry.created, Date::now().secondsSinceReference - 3600) << name;
            EXPECT_EQ(entry.created, RawEntry::time(status.stx_btime.tv_sec, status.stx_btime.tv_nsec))
                << name;
        } else {
            EXPECT_EQ(entry.created, 0) << name;
        }
    }
    // A time of exactly 1970 reads as unknown; one of exactly 2001 stays a real time.
    EXPECT_EQ(listed.entries.at("epoch").modified, 0);
    // Times count seconds from 2001, so that instant would itself be 0 and look unknown. It is
    // expected one microsecond later to keep the two apart.
    EXPECT_EQ(listed.entries.at("reference").modified, 0.000001);
}

TEST_P(FileEnumeratorContract, EmptyFolderGivesItsOwnIdentityAndNoEntry) {
    ListingFixture tree;
    const auto listed = list(*enumerator, tree.fixture.path("tree/empty"));
    EXPECT_EQ(std::get<FileSystemIdentity>(listed.outcome), identityOf(tree.fixture.path("tree/empty")));
    EXPECT_EQ(listed.visits, 0u);
}

// Links fail as links even when they point to a folder, so the last path component must not be
// followed. The pipe also guards against hanging: a plain blocking open of a FIFO for reading
// waits until a writer appears.
TEST_P(FileEnumeratorContract, WhatIsNotAReachableFolderFailsBeforeAnyEntry) {
    ListingFixture tree;
    std::string deep = tree.tree();
    // The loop ends with a path longer than PATH_MAX although each component is short. The row
    // with 256 letters covers the other limit, a single name that is too long within a short path.
    while (deep.size() <= PATH_MAX)
        deep += "/folder";
    struct Row {
        std::string path;
        ListingError expected;
    };
    const std::vector<Row> rows{
        {"tree/link-to-folder", ListingError(ListingError::Case::symbolicLink)},
        {"tree/dangling", ListingError(ListingError::Case::symbolicLink)},
        {"tree/link-to-file", ListingError(ListingError::Case::symbolicLink)},
        {"tree/plain.txt", ListingError(ListingError::Case::notADirectory)},
        {"tree/pipe", ListingError(ListingError::Case::notADirectory)},
        {"tree/plain.txt/below", ListingError(ListingError::Case::notADirectory)},
        {"tree/missing", ListingError(ListingError::Case::notFound)},
        {"tree/missing/below", ListingError(ListingError::Case::notFound)},
        {"tree/" + std::string(256, 'x'), ListingError(ListingError::Case::pathTooLong)},
    };
    for (const auto& row : rows) {
        const auto listed = list(*enumerator, tree.fixture.path(row.path));
        ASSERT_TRUE(std::holds_alternative<ListingError>(listed.outcome)) << row.path;
        EXPECT_EQ(std::get<ListingError>(listed.outcome), row.expected)
            << row.path << " gave "
            << listingErrorCaseTable.name(std::get<ListingError>(listed.outcome).which());
        EXPECT_EQ(listed.visits, 0u) << row.path;
    }
    const auto tooLong = list(*enumerator, deep);
    EXPECT_EQ(std::get<ListingError>(tooLong.outcome), ListingError(ListingError::Case::pathTooLong));
}

// A differing device gives otherVolume, which carries the identity really found, while a differing
// inode on the same device gives identityChanged. Successful rows visit two entries, "inside" and
// "hard-link-2"; refused ones must visit none.
TEST_P(FileEnumeratorContract, ExpectedIdentityGuardsAgainstOtherVolumesAndReplacedFolders) {
    ListingFixture tree;
    const auto path = tree.fixture.path("tree/folder");
    const auto actual = identityOf(path);
    struct Row {
        const char* label;
        std::optional<FileSystemIdentity> expected;
        ListingOutcome outcome;
    };
    const std::vector<Row> rows{
        {"none", std::nullopt, actual},
        {"same", actual, actual},
        {"other inode", FileSystemIdentity{actual.device, actual.fileIdentifier + 1},
         ListingError(ListingError::Case::identityChanged)},
        {"other device", FileSystemIdentity{actual.device + 1, actual.fileIdentifier},
         ListingError::otherVolume(actual)},
    };
    for (const auto& row : rows) {
        const auto listed = list(*enumerator, path, row.expected);
        EXPECT_EQ(listed.outcome, row.outcome) << row.label;
        EXPECT_EQ(listed.visits, std::holds_alternative<ListingError>(row.outcome) ? 0u : 2u) << row.label;
    }

    // A folder swapped for another one between the parent's listing and its own, empty or not.
    std::filesystem::rename(path, tree.fixture.path("tree/folder-old"));
    // The old folder still exists under its new name, so its inode number cannot be reused and the
    // new folder is certain to have another identity.
    tree.fixture.directory("tree/folder");
    // The empty round comes first because an enumerator that compared identities only on meeting
    // an entry would accept an empty replacement.
    for (const bool filled : {false, true}) {
        if (filled)
            tree.fixture.file("tree/folder/new.txt", 1);
        const auto swapped = list(*enumerator, path, actual);
        EXPECT_EQ(swapped.outcome, ListingOutcome(ListingError(ListingError::Case::identityChanged)))
            << filled;
        EXPECT_EQ(swapped.visits, 0u) << filled;
    }
}

TEST_P(FileEnumeratorContract, UnreadableFolderIsPermissionDenied) {
    FixtureBuilder fixture("Locked");
    fixture.file("locked/secret", 1);
    fixture.makeUnreadable("locked");
    const auto path = fixture.path("locked");
    // The callback reports by number: 1 for a listing that succeeded or visited something, 2 for
    // an error other than permissionDenied.
    const int result = unprivileged::run([&] {
        const auto listed = list(*enumerator, path);
        const auto* error = std::get_if<ListingError>(&listed.outcome);
        if (!error || listed.visits != 0)
            return 1;
        return *error == ListingError(ListingError::Case::permissionDenied) ? 0 : 2;
    });
    EXPECT_EQ(result, 0);
}

TEST_P(FileEnumeratorContract, EntriesWhoseStatusCannotBeReadCarryTheirError) {
    FixtureBuilder fixture("Searchless");
    fixture.file("searchless/a", 1);
    fixture.directory("searchless/b");
    // Mode 0444 grants reading but not searching: the names can be read, while asking for the
    // status of anything inside fails with EACCES. The listing must still succeed and give both
    // entries, with the error code set, device and size 0 and a link count of 1.
    ASSERT_EQ(::chmod(fixture.path("searchless").c_str(), 0444), 0);
    const auto path = fixture.path("searchless");
    const int result = unprivileged::run([&] {
        const auto listed = list(*enumerator, path);
        if (!std::holds_alternative<FileSystemIdentity>(listed.outcome))
            return 1;
        if (listed.entries.size() != 2 || !listed.entries.contains("a") || !listed.entries.contains("b"))
            return 2;
        for (const auto& [name, entry] : listed.entries)
            if (entry.errorCode != EACCES || entry.device != 0 || entry.logicalSize != 0 ||
                entry.linkCount != 1)
                return 3;
        return 0;
    });
    ::chmod(path.c_str(), 0755);
    EXPECT_EQ(result, 0);
}

// The folders mounted right below "/", read from the mount table.
std::set<std::string> mountsBelowRoot() {
    std::set<std::string> names;
    std::ifstream table("/proc/self/mountinfo");
    for (std::string line; std::getline(table, line);) {
        std::istringstream fields(line);
        std::string field, mountPoint;
        // The mount point is the fifth field of a mountinfo line, so the last value the loop
        // stores is the one wanted. From "36 35 98:0 / /proc rw" it takes "/proc", which is kept
        // as "proc". "/" itself, deeper paths such as "/dev/pts" and names with octal escapes such
        // as \040 for a space are left out.
        for (int i = 0; i < 5 && fields >> field; ++i)
            mountPoint = field;
        if (mountPoint.size() > 1 && mountPoint.find('/', 1) == std::string::npos &&
            mountPoint.find('\\') == std::string::npos)
            names.insert(mountPoint.substr(1));
    }
    return names;
}

TEST_P(FileEnumeratorContract, FoldersWithAVolumeMountedOnThemAreMountPoints) {
    const auto mounts = mountsBelowRoot();
    const auto listed = list(*enumerator, "/");
    ASSERT_TRUE(std::holds_alternative<FileSystemIdentity>(listed.outcome));
    std::size_t checked = 0;
    for (const auto& [name, entry] : listed.entries) {
        // Files can be mount targets too, but only directories are compared here.
        if (entry.type != RawEntryType::directory)
            continue;
        EXPECT_EQ(entry.isMountPoint, mounts.contains(name)) << name;
        checked += mounts.contains(name);
    }
    // Without a mounted folder only the negative case has been tested, so the test reports itself
    // as skipped instead of passed.
    if (checked == 0)
        GTEST_SKIP() << "nothing is mounted on a folder right below /";
}

// Eight threads share one enumerator and alternate between two folders, so state shared between
// calls would mix up their entries.
TEST_P(FileEnumeratorContract, ManyThreadsListAtOnceAlike) {
    ListingFixture tree;
    for (int i = 0; i < 300; ++i)
        tree.fixture.file("tree/folder/" + std::to_string(i) + std::string(200, 'x'), i);
    // Reading a folder may update its access time once; let that happen before the reference.
    list(*enumerator, tree.fixture.path("tree/folder"));
    const auto expectedTree = list(*enumerator, tree.tree()).entries;
    const auto expectedFolder = list(*enumerator, tree.fixture.path("tree/folder")).entries;
    ASSERT_EQ(expectedFolder.size(), 302u);

    // Each thread writes only its own element, and the elements are read after the join, so no
    // lock is needed. A vector<bool> would not allow this, as its elements share bytes.
    std::vector<int> mismatches(8, 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < mismatches.size(); ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 5; ++round) {
                mismatches[t] += list(*enumerator, tree.tree()).entries != expectedTree;
                mismatches[t] +=
                    list(*enumerator, tree.fixture.path("tree/folder")).entries != expectedFolder;
            }
        });
    for (auto& thread : threads)
        thread.join();
    for (const auto count : mismatches)
        EXPECT_EQ(count, 0);
}

// Starts a second listing on the same enumerator while the first is still under way. The right
// side of the assignment runs first, so entry.name is read again as the map key after the nested
// call, and the entry must outlast it. The three directories are "folder", "Thing.app" and
// "empty".
TEST_P(FileEnumeratorContract, AVisitorMayListAnotherFolder) {
    ListingFixture tree;
    std::map<std::string, Listing> nested;
    const auto outcome = enumerator->listDirectory(tree.tree(), std::nullopt, [&](const RawEntry& entry) {
        if (entry.type == RawEntryType::directory)
            nested[entry.name] = list(*enumerator, tree.tree() + "/" + entry.name).entries;
    });
    ASSERT_TRUE(std::holds_alternative<FileSystemIdentity>(outcome));
    ASSERT_EQ(nested.size(), 3u);
    for (const auto& [name, entries] : nested)
        EXPECT_EQ(entries, list(*enumerator, tree.tree() + "/" + name).entries) << name;
}

// The kind's name becomes the suffix of the test name, so it must be unique and hold only
// characters GoogleTest accepts there, which rules out spaces and hyphens.
INSTANTIATE_TEST_SUITE_P(Enumerators, FileEnumeratorContract, ::testing::ValuesIn(enumeratorKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BulkFileEnumerator, ReadsTheSameAsTheStandardLibraryListing) {
    ListingFixture tree;
    for (int i = 0; i < 200; ++i)
        tree.fixture.file("tree/" + std::to_string(i) + std::string(150, 'y'), i);
    const auto bulk = list(BulkFileEnumerator(), tree.tree());
    const auto small = list(BulkFileEnumerator(BulkFileEnumerator::minimumBufferSize), tree.tree());
    const auto standard = list(FoundationFileEnumerator(), tree.tree());
    // The 20 fixture entries plus the 200 added above. The fixed total catches a loss that all
    // three listings might share.
    EXPECT_EQ(bulk.entries.size(), 220u);
    EXPECT_EQ(bulk.entries, standard.entries);
    EXPECT_EQ(small.entries, standard.entries);
    EXPECT_EQ(bulk.visits, bulk.entries.size());
}

// Type and inode number are recorded in the folder itself, so they must be kept even when the
// status is refused. The contract test for such entries does not check these two fields.
TEST(BulkFileEnumerator, UnreadableEntriesKeepWhatTheFolderSaidOfThem) {
    FixtureBuilder fixture("SearchlessBulk");
    fixture.file("searchless/a", 1);
    fixture.directory("searchless/b");
    ASSERT_EQ(::chmod(fixture.path("searchless").c_str(), 0444), 0);
    const auto path = fixture.path("searchless");
    const auto fileIdentity = identityOf(path + "/a");
    const auto folderIdentity = identityOf(path + "/b");
    const int result = unprivileged::run([&] {
        const auto listed = list(BulkFileEnumerator(), path);
        if (listed.entries.size() != 2)
            return 1;
        const auto& a = listed.entries.at("a");
        const auto& b = listed.entries.at("b");
        if (a.type != RawEntryType::file || a.fileIdentifier != fileIdentity.fileIdentifier)
            return 2;
        if (b.type != RawEntryType::directory || b.fileIdentifier != folderIdentity.fileIdentifier)
            return 3;
        return 0;
    });
    ::chmod(path.c_str(), 0755);
    EXPECT_EQ(result, 0);
}

// Covers the default of 128 KiB, requests below the minimum, and a larger request of 1 MiB that
// stays as asked. The -5 shows that the size is compared as a signed number; taken as unsigned it
// would pass for a huge one.
TEST(BulkFileEnumerator, BufferSizeIsRaisedToHoldTheLongestName) {
    EXPECT_EQ(BulkFileEnumerator().bufferSize(), 131072);
    EXPECT_EQ(BulkFileEnumerator(0).bufferSize(), BulkFileEnumerator::minimumBufferSize);
    EXPECT_EQ(BulkFileEnumerator(-5).bufferSize(), BulkFileEnumerator::minimumBufferSize);
    EXPECT_EQ(BulkFileEnumerator(1 << 20).bufferSize(), 1 << 20);
}

} // namespace
} // namespace sorvik
