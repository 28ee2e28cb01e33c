/*
 * Checks the search for duplicate files from end to end and in its single steps. Candidates are
 * grouped by size, hashed partially and then in full by several threads, with a hash cache
 * consulted before and written after; groups, progress reports and cache traffic are compared with
 * what the test files demand. Candidates are recorded first and the files changed afterwards,
 * which is how the tests imitate a disk that moves on after the scan. The last tests cover picking
 * candidates from a scan tree and the text form of a hash.
 */
#include "SorvikCore/InMemoryFileHashCache.hpp"
#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/UniqueFd.hpp"
#include "SorvikScanner/DuplicateDetectionError.hpp"
#include "SorvikScanner/DuplicateDetector.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/LoopVolume.hpp"
#include "SorvikTestSupport/PipeWatchdog.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <latch>
#include <linux/fs.h>
#include <map>
#include <openssl/evp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

namespace sorvik {
namespace {

using Stage = DuplicateScanProgress::Stage;
using HashError = DuplicateDetector::HashError;
using HashOutcome = DuplicateDetector::HashOutcome;
constexpr std::int64_t KiB = 1024;

// Works out the expected hash directly with OpenSSL from bytes in memory, so that the detector's
// reading of files is compared with something independent. Only the hex form is shared with the
// detector, and the last test checks that.
std::string sha256(std::string_view bytes) {
    std::array<unsigned char, 32> digest{};
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr);
    return DuplicateDetector::hexDigest(digest);
}

// The candidate the scan would have recorded for the file as it is now.
DuplicateCandidateFile candidateFor(const FixtureBuilder& fixture, std::string_view relative) {
    // lstat describes the path itself, so a symbolic link would be recorded as a link and not as
    // its target.
    const auto path = fixture.path(relative);
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    // A double near 1.7 billion seconds still resolves about a quarter of a microsecond, far finer
    // than the millisecond at which a cached record stops being valid.
    const auto modified =
        Date::fromUnixSeconds(static_cast<double>(info.st_mtim.tv_sec) + info.st_mtim.tv_nsec / 1e9);
    // st_blocks counts units of 512 bytes, whatever the block size of the file system.
    return {.path = path,
            .nodeID = std::nullopt,
            .logicalSize = info.st_size,
            .allocatedSize = info.st_blocks * 512,
            .modified = modified.secondsSinceReference,
            .created = 0,
            .fileIdentifier = info.st_ino,
            .isInSensitiveLocation = false};
}

std::vector<DuplicateCandidateFile> candidatesFor(const FixtureBuilder& fixture,
                                                  const std::vector<std::string>& relatives) {
    // Keeps the order of the names given; tests rely on it to index the result and to feed files
    // in an order other than path order.
    std::vector<DuplicateCandidateFile> all;
    for (const auto& relative : relatives)
        all.push_back(candidateFor(fixture, relative));
    return all;
}

// Counts the cache's traffic and can be made to fail.
class RecordingCache final : public FileHashCacheRepository {
public:
    std::unordered_map<std::string, FileHashRecord> loadRecords(std::span<const std::string> paths) override {
        // Counted before the failure, so calls that throw are counted too.
        ++loads;
        if (failing)
            throw std::runtime_error("cache unavailable");
        return stored.loadRecords(paths);
    }
    void saveRecords(std::span<const FileHashRecord> records) override {
        ++saves;
        if (failing)
            throw std::runtime_error("cache unavailable");
        // Keeps every record handed over, in order, so a test can see which files were hashed. The
        // store below serves lookups.
        saved.insert(saved.end(), records.begin(), records.end());
        stored.saveRecords(records);
    }

    // Open to the tests, which put records in or read them back here without touching the
    // counters.
    InMemoryFileHashCache stored;
    std::vector<FileHashRecord> saved;
    int loads = 0;
    int saves = 0;
    bool failing = false;
};

// With 64 KiB for a partial hash, a file must exceed 128 KiB before its tail is read as well. The
// other tests choose their file sizes around this.
DuplicateScanOptions defaults() {
    return {.minimumFileSize = 1, .partialHashBytes = 64 * KiB, .maximumConcurrentHashes = 4};
}

struct Analysis {
    std::vector<DuplicateGroup> groups;
    std::vector<DuplicateScanProgress> reports;
};

Analysis analyse(FileHashCacheRepository& cache, const std::vector<DuplicateCandidateFile>& candidates,
                 DuplicateScanOptions options = defaults()) {
    Analysis analysis;
    const DuplicateDetector detector(cache, options);
    // Reports are appended without a lock, so the detector must not call back from two threads at
    // once.
    analysis.groups = detector.findDuplicates(
        candidates, [&](const DuplicateScanProgress& report) { analysis.reports.push_back(report); });
    return analysis;
}

std::vector<std::string> paths(const DuplicateGroup& group) {
    std::vector<std::string> all;
    for (const auto& copy : group.copies)
        all.push_back(copy.url);
    return all;
}

std::vector<Stage> stages(const std::vector<DuplicateScanProgress>& reports) {
    std::vector<Stage> all;
    for (const auto& report : reports)
        all.push_back(report.stage);
    return all;
}

// Covers three inputs that leave nothing to hash: no files, two files of different sizes, and two
// names of one physical file. The last pair does share a size, but comparing a file with itself
// would gain nothing.
TEST(DuplicateDetector, NothingToCompareReportsThreeStagesAndLeavesTheCacheAlone) {
    FixtureBuilder fixture("Duplicates");
    fixture.file("a", 10);
    fixture.file("b", 11);
    fixture.file("c", 12);
    fixture.hardLink("c-link", "c");
    const std::vector<std::vector<std::string>> cases{{}, {"a", "b"}, {"c", "c-link"}};
    for (const auto& relatives : cases) {
        RecordingCache cache;
        const auto analysis = analyse(cache, candidatesFor(fixture, relatives));
        EXPECT_TRUE(analysis.groups.empty());
        // 0, 2 and 2 in the three cases. The first two reports carry this number, while the final
        // one counts 0 files because none was left to hash.
        const auto given = static_cast<std::int64_t>(relatives.size());
        EXPECT_EQ(analysis.reports,
                  (std::vector<DuplicateScanProgress>{{Stage::groupingBySize, given, 0, 0},
                                                      {Stage::comparingMetadata, given, 0, 0},
                                                      {Stage::finished, 0, 0, 0}}));
        // Both counters are zero, so the cache was not even asked for records.
        EXPECT_EQ(cache.loads + cache.saves, 0) << relatives.size() << " candidates";
    }
}

TEST(DuplicateDetector, HardLinksAndACopyMakeOneGroupWithTwoStoragesHashingOnePathPerFile) {
    FixtureBuilder fixture("Duplicates");
    // All four files have one size, so size alone cannot separate them. At 300 KiB their partial
    // hashes cover head and tail but not the middle.
    fixture.patternFile("one/original", 7, 300 * KiB);
    fixture.hardLink("two/link", "one/original");
    fixture.patternFile("three/copy", 7, 300 * KiB);
    fixture.patternFile("four/other", 8, 300 * KiB);
    RecordingCache cache;
    const auto analysis =
        analyse(cache, candidatesFor(fixture, {"one/original", "two/link", "three/copy", "four/other"}));

    ASSERT_EQ(analysis.groups.size(), 1u);
    const auto& group = analysis.groups.front();
    // Copies come in path order, which puts "three" before "two"; the linked name is listed
    // although it was not hashed.
    EXPECT_EQ(paths(group), (std::vector<std::string>{fixture.path("one/original"),
                                                      fixture.path("three/copy"), fixture.path("two/link")}));
    // Three names but two storages, as the link shares the inode of the original.
    EXPECT_EQ(group.distinctStorageCount(), 2);
    EXPECT_EQ(group.fileSize, 300 * KiB);
    // A group is identified by the hash of the full contents its copies share.
    EXPECT_EQ(group.id, sha256(FixtureBuilder::patternBytes(7, 300 * KiB)));

    std::vector<std::string> hashed;
    for (const auto& record : cache.saved)
        hashed.push_back(record.path);
    // Hashing runs on several threads, so the order of the saved records is not fixed.
    std::sort(hashed.begin(), hashed.end());
    // The file with other contents appears as well: its size matched, so it had to be hashed, and
    // its record is kept although it joined no group.
    EXPECT_EQ(hashed, (std::vector<std::string>{fixture.path("four/other"), fixture.path("one/original"),
                                                fixture.path("three/copy")}))
        << "one path per physical file, the link never";
    EXPECT_EQ(stages(analysis.reports).back(), Stage::finished);
    // Four files, not three: the final report counts the linked name too.
    EXPECT_EQ(analysis.reports.back(), (DuplicateScanProgress{Stage::finished, 4, 4, 0}));
}

// Makes `clone` share every extent of `original`, as cp --reflink does.
bool reflink(const std::string& original, const std::string& clone) {
    const UniqueFd source(::open(original.c_str(), O_RDONLY | O_CLOEXEC));
    // O_EXCL makes the call fail if the clone's name is taken, so an existing file is not
    // overwritten.
    const UniqueFd target(::open(clone.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    // The ioctl is issued on the target and takes the source as its argument. Both descriptors are
    // checked first.
    return source && target && ::ioctl(target.get(), FICLONE, source.get()) == 0;
}

TEST(DuplicateDetector, ReflinkedCopiesAreOneStorageAndPlainCopiesTwo) {
    FixtureBuilder outer("Reflinks");
    // btrfs, where copies can share their extents; 128 MiB is the least it takes.
    const LoopVolume volume(outer, "volume", {"mkfs.btrfs", "-q"}, 128 << 20);
    // Making and mounting a volume can fail for reasons outside the detector, so the test is
    // skipped with the reason given.
    if (!volume.unavailable.empty())
        GTEST_SKIP() << volume.unavailable;
    // A second fixture inside the mounted volume: extents can be shared just within one file
    // system.
    FixtureBuilder fixture("Reflinks", volume.mountPoint());
    fixture.patternFile("original", 7, 300 * KiB);
    ASSERT_TRUE(reflink(fixture.path("original"), fixture.path("clone"))) << std::strerror(errno);
    ASSERT_TRUE(reflink(fixture.path("original"), fixture.path("second clone"))) << std::strerror(errno);
    // Written afresh, so its bytes are equal but take up extents of their own.
    fixture.patternFile("plain copy", 7, 300 * KiB);
    fixture.patternFile("another plain copy", 7, 300 * KiB);
    RecordingCache cache;
    const auto analysis = analyse(cache, candidatesFor(fixture, {"original", "clone", "second clone",
                                                                 "plain copy", "another plain copy"}));

    ASSERT_EQ(analysis.groups.size(), 1u);
    const auto& group = analysis.groups.front();
    ASSERT_EQ(group.copyCount(), 5);
    std::map<std::string, std::optional<std::uint64_t>> identities;
    for (const auto& copy : group.copies)
        identities[std::string(PathUtilities::lastComponent(copy.url))] = copy.contentIdentifier;
    // Must hold before the next two checks, which would also pass if all three identifiers were
    // missing.
    ASSERT_TRUE(identities["original"]) << "every extent of the original is shared";
    EXPECT_EQ(identities["clone"], identities["original"]);
    EXPECT_EQ(identities["second clone"], identities["original"]);
    // A copy without a content identifier counts as a storage by itself.
    EXPECT_EQ(identities["plain copy"], std::nullopt);
    EXPECT_EQ(identities["another plain copy"], std::nullopt);
    // The three that share their extents are one storage; each plain copy is one more.
    EXPECT_EQ(group.distinctStorageCount(), 3);
    // Three storages, of which one has to stay: 2 times 300 KiB can be freed. Counting all five
    // paths would promise 4 times as much.
    EXPECT_EQ(group.reclaimableBytes(), 2 * 300 * KiB);
}

TEST(DuplicateDetector, PartialHashCoversTheHeadAndTheTailOnlyBeyondTwiceTheByteCount) {
    FixtureBuilder fixture("Duplicates");
    struct Case {
        std::int64_t size;
        std::int64_t bytes;
        // Cuts the bytes the partial hash should cover out of the whole contents; their SHA-256 is
        // the expected result.
        std::function<std::string(const std::string&)> covered;
    };
    const auto head = [](std::int64_t n) { return [n](const std::string& all) { return all.substr(0, n); }; };
    // At exactly 128 KiB, twice the byte count, just the head is hashed; one byte more adds the
    // last 64 KiB. Counts of 0 and -5 act as 1, so ten bytes give the first and the last, while
    // two bytes are not beyond twice 1 and give the first alone. A file shorter than the count is
    // covered whole, and an empty one gives the hash of no bytes.
    const std::vector<Case> cases{
        {100 * KiB, 64 * KiB, head(64 * KiB)},
        {128 * KiB, 64 * KiB, head(64 * KiB)},
        {128 * KiB + 1, 64 * KiB,
         [](const std::string& all) { return all.substr(0, 64 * KiB) + all.substr(all.size() - 64 * KiB); }},
        {10, 0, [](const std::string& all) { return all.substr(0, 1) + all.substr(9); }},
        {2, -5, head(1)},
        {3, 64 * KiB, head(3)},
        {0, 64 * KiB, head(0)},
    };
    for (const auto& test : cases) {
        // Size and byte count both go into the name, so no case overwrites the file of another.
        const auto name = "file-" + std::to_string(test.size) + "-" + std::to_string(test.bytes);
        fixture.patternFile(name, 3, test.size);
        const auto outcome = DuplicateDetector::partialHash(candidateFor(fixture, name), test.bytes);
        ASSERT_TRUE(std::holds_alternative<std::string>(outcome)) << name;
        EXPECT_EQ(std::get<std::string>(outcome),
                  sha256(test.covered(FixtureBuilder::patternBytes(3, test.size))))
            << name;
    }
}

TEST(DuplicateDetector, FullHashStreamsTheWholeFile) {
    FixtureBuilder fixture("Duplicates");
    // An empty file, a single byte, and 3 MiB plus 5 bytes, whose odd end would show a reader that
    // drops or pads its last short read.
    for (const std::int64_t size : {std::int64_t{0}, std::int64_t{1}, 3 * 1024 * KiB + 5}) {
        const auto name = "file-" + std::to_string(size);
        fixture.patternFile(name, 9, size);
        // The empty braces give a stop token without a source, on which a stop can't be requested.
        const auto outcome = DuplicateDetector::fullHash(candidateFor(fixture, name), {});
        ASSERT_TRUE(std::holds_alternative<std::string>(outcome)) << name;
        EXPECT_EQ(std::get<std::string>(outcome), sha256(FixtureBuilder::patternBytes(9, size))) << name;
    }
}

TEST(DuplicateDetector, AFileThatIsNoLongerTheOneScannedDropsOut) {
    FixtureBuilder fixture("Duplicates");
    using Change = std::function<void(const std::string&)>;
    // Each case names the file, the change made after it was recorded and the error expected. A
    // file that opens but has another size or inode counts as changed. One that is missing, or has
    // become a symbolic link, counts as unreadable, even though the link leads to a file with the
    // same bytes.
    const std::vector<std::tuple<std::string, Change, DuplicateDetector::HashError>> cases{
        {"grew", [&](const std::string& name) { fixture.patternFile(name, 5, 200 * KiB + 1); },
         DuplicateDetector::HashError::changed},
        {"replaced",
         [&](const std::string& name) {
             // The new file is written while the old one still exists, so the two cannot share an
             // inode number. Size and contents stay equal, which leaves the inode as the
             // difference to notice.
             fixture.patternFile(name + ".new", 5, 200 * KiB);
             std::filesystem::rename(fixture.path(name + ".new"), fixture.path(name));
         },
         DuplicateDetector::HashError::changed},
        {"linked",
         [&](const std::string& name) {
             std::filesystem::remove(fixture.path(name));
             fixture.symbolicLink(name, fixture.path("twin"));
         },
         DuplicateDetector::HashError::unreadable},
        {"gone", [&](const std::string& name) { std::filesystem::remove(fixture.path(name)); },
         DuplicateDetector::HashError::unreadable},
    };
    // Made before the loop, as the "linked" case points to it and every case pairs its changed
    // file with it in a full analysis.
    fixture.patternFile("twin", 5, 200 * KiB);
    for (const auto& [name, change, error] : cases) {
        fixture.patternFile(name, 5, 200 * KiB);
        // Recorded before the change, so the candidate describes the file that is no longer there.
        const auto scanned = candidateFor(fixture, name);
        change(name);
        const auto outcome = DuplicateDetector::partialHash(scanned, 64 * KiB);
        ASSERT_TRUE(std::holds_alternative<DuplicateDetector::HashError>(outcome)) << name;
        EXPECT_EQ(std::get<DuplicateDetector::HashError>(outcome), error) << name;

        RecordingCache cache;
        const auto analysis = analyse(cache, {candidateFor(fixture, "twin"), scanned});
        EXPECT_TRUE(analysis.groups.empty()) << name;
        // Just the twin, which was read successfully, leaves a record. A record for the other path
        // would describe contents nobody hashed.
        ASSERT_EQ(cache.saved.size(), 1u) << name << ": no record for a file that dropped out";
        EXPECT_EQ(cache.saved.front().path, fixture.path("twin"));
    }
}

// Stands a named pipe where the file was, as any program of the user may do after the scan.
void replaceByPipe(const std::string& path) {
    // mkfifo fails on a name that exists, so the file has to go first. A failed assertion here
    // leaves this helper, not the test that called it.
    std::filesystem::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << std::strerror(errno);
}

// Opening a named pipe for reading normally blocks until some program opens it for writing, which
// would hang a hashing thread. Each way into the file must return an error by itself instead.
TEST(DuplicateDetector, ACopyReplacedByANamedPipeIsUnreadableWithoutWaitingForAWriter) {
    FixtureBuilder fixture("Duplicates");
    fixture.patternFile("twin", 5, 200 * KiB);
    fixture.patternFile("copy", 5, 200 * KiB);
    // Both candidates are recorded while the paths are still regular files. The pipe takes its
    // place only after that.
    const auto twin = candidateFor(fixture, "twin");
    const auto scanned = candidateFor(fixture, "copy");
    replaceByPipe(scanned.path);

    const std::vector<std::pair<std::string, std::function<HashOutcome()>>> reads{
        {"open",
         [&]() -> HashOutcome {
             auto opened = DuplicateDetector::openForHashing(scanned);
             if (const auto* error = std::get_if<HashError>(&opened))
                 return *error;
             // A successful opening is turned into a string, which the check for an error below
             // then rejects.
             return std::string("opened");
         }},
        {"partial hash", [&] { return DuplicateDetector::partialHash(scanned, 64 * KiB); }},
        {"full hash", [&] { return DuplicateDetector::fullHash(scanned, {}); }},
    };
    for (const auto& [name, read] : reads) {
        HashOutcome outcome;
        // The read runs under the watchdog, which is told which pipe to look after, and must come
        // back without its help.
        EXPECT_TRUE(pipeWatchdog::endsByItself({scanned.path}, [&] { outcome = read(); })) << name;
        ASSERT_TRUE(std::holds_alternative<HashError>(outcome)) << name;
        EXPECT_EQ(std::get<HashError>(outcome), HashError::unreadable) << name;
    }

    RecordingCache cache;
    Analysis analysis;
    // The same demand for a whole analysis: the pipe drops out, the twin is left without a
    // partner, and no group remains.
    EXPECT_TRUE(pipeWatchdog::endsByItself({scanned.path}, [&] {
        analysis = analyse(cache, {twin, scanned});
    }));
    EXPECT_TRUE(analysis.groups.empty());
    ASSERT_EQ(cache.saved.size(), 1u) << "no record for the copy that dropped out";
    EXPECT_EQ(cache.saved.front().path, twin.path);
}

// A quit while a copy that became a named pipe is being read, in either hashing stage.
TEST(DuplicateDetector, StoppingWhileAPipeStandsForACopyEndsTheHashingAtOnce) {
    FixtureBuilder fixture("Duplicates");
    fixture.patternFile("copy", 5, 200 * KiB);
    fixture.patternFile("twin", 5, 200 * KiB);
    // Recorded before the pipe is put in place. The reference below points into this vector, which
    // therefore must not change.
    const auto files = candidatesFor(fixture, {"copy", "twin"});
    const auto& pipe = files[0].path;
    replaceByPipe(pipe);
    InMemoryFileHashCache cache;
    const DuplicateDetector detector(cache, defaults());

    using Read = std::function<HashOutcome(const DuplicateCandidateFile&, std::stop_token)>;
    // Both stages are tried. partialHash takes no stop token and so has to come back from the pipe
    // by itself, while fullHash is given the token to watch.
    const std::vector<std::pair<Stage, Read>> stages{
        {Stage::partialHashing,
         [](const DuplicateCandidateFile& file, std::stop_token) {
             return DuplicateDetector::partialHash(file, 64 * KiB);
         }},
        {Stage::fullHashing, [](const DuplicateCandidateFile& file,
                                std::stop_token stop) { return DuplicateDetector::fullHash(file, stop); }},
    };
    for (const auto& [stage, read] : stages) {
        // Made anew for each stage, because neither a stop request nor a latch that has reached
        // zero can be reset.
        std::stop_source quit;
        std::latch reading(1);
        // The twin's hasher quits once the pipe's has begun.
        const auto hasher = [&](const DuplicateCandidateFile& file, const FileHashRecord*,
                                std::stop_token stop) {
            // The pipe's thread opens the latch just before it reads. The twin's thread waits for
            // that and then asks for the stop, so the request cannot come before the pipe's turn.
            // This relies on the two files being hashed side by side, which the limit of 4
            // permits.
            if (file.path == pipe) {
                reading.count_down();
                return read(file, stop);
            }
            reading.wait();
            quit.request_stop();
            return HashOutcome(std::string(64, 'a'));
        };
        const auto ended = pipeWatchdog::endsByItself({pipe}, [&] {
            // A stopped run ends with an exception and not with a partial result.
            EXPECT_THROW(detector.hashCandidates(
                             files, stage, {}, [](const auto&) {}, hasher, quit.get_token()),
                         DuplicateDetectionError);
        });
        EXPECT_TRUE(ended) << rawValue(stage);
    }
}

TEST(DuplicateDetector, ACopyTouchedSinceTheScanStaysInItsGroup) {
    FixtureBuilder fixture("Duplicates");
    fixture.patternFile("a", 5, 200 * KiB);
    fixture.patternFile("b", 5, 200 * KiB);
    const auto candidates = candidatesFor(fixture, {"a", "b"});
    // Moves the time far from the recorded one while inode, size and bytes stay the same. A
    // different time alone does not make a candidate count as changed.
    fixture.setModificationDate(Date::fromUnixSeconds(1'000'000'000), "b");
    ASSERT_TRUE(std::holds_alternative<std::string>(DuplicateDetector::partialHash(candidates[1], 64 * KiB)));
    RecordingCache cache;
    const auto groups = analyse(cache, candidates).groups;
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups.front().copies.size(), 2u);
}

TEST(DuplicateDetector, GroupsComeLargestReclaimableFirstAndCopiesInPathOrder) {
    FixtureBuilder fixture("Duplicates");
    // Each pattern is written twice, so a pair frees the size of one copy: 300, 50 and 10 KiB. The
    // input order 10, 300, 50 matches neither an ascending nor a descending sort.
    const std::vector<std::pair<std::uint8_t, std::int64_t>> contents{
        {1, 10 * KiB}, {2, 300 * KiB}, {3, 50 * KiB}};
    std::vector<std::string> relatives;
    for (const auto& [pattern, size] : contents)
        for (const auto* folder : {"b", "a"}) {
            // Folder b is added before a, so copies left in input order would fail the check on
            // paths.
            relatives.push_back(std::string(folder) + "/x" + std::to_string(pattern));
            fixture.patternFile(relatives.back(), pattern, size);
        }
    RecordingCache cache;
    const auto analysis = analyse(cache, candidatesFor(fixture, relatives));
    ASSERT_EQ(analysis.groups.size(), 3u);
    EXPECT_EQ(analysis.groups[0].fileSize, 300 * KiB);
    EXPECT_EQ(analysis.groups[1].fileSize, 50 * KiB);
    EXPECT_EQ(analysis.groups[2].fileSize, 10 * KiB);
    for (const auto& group : analysis.groups)
        EXPECT_LT(group.copies[0].url, group.copies[1].url);
    EXPECT_EQ(paths(analysis.groups[0]),
              (std::vector<std::string>{fixture.path("a/x2"), fixture.path("b/x2")}));
}

TEST(DuplicateDetector, EqualHeadsAndTailsAreToldApartByTheFullHash) {
    FixtureBuilder fixture("Duplicates");
    auto bytes = FixtureBuilder::patternBytes(4, 512 * KiB);
    fixture.file("same-1", bytes);
    fixture.file("same-2", bytes);
    // Flipping one bit is enough, and the size stays equal. With 512 KiB the partial hash reads
    // the first and last 64 KiB, and offset 256 KiB lies between them.
    bytes[256 * KiB] ^= 0x01; // the middle is never in a partial hash
    fixture.file("middle-differs", bytes);
    RecordingCache cache;
    const auto analysis = analyse(cache, candidatesFor(fixture, {"same-1", "middle-differs", "same-2"}));
    ASSERT_EQ(analysis.groups.size(), 1u);
    EXPECT_EQ(paths(analysis.groups[0]),
              (std::vector<std::string>{fixture.path("same-1"), fixture.path("same-2")}));
    // Finds the first report of the full stage. Its total of 3 shows that all three files passed
    // the partial comparison and that the full hash alone separated them.
    const auto fullList = std::find_if(analysis.reports.begin(), analysis.reports.end(),
                                       [](const auto& report) { return report.stage == Stage::fullHashing; });
    ASSERT_NE(fullList, analysis.reports.end());
    EXPECT_EQ(fullList->candidatesTotal, 3);
    EXPECT_EQ(cache.saved.size(), 3u);
    // The file that ended up in no group keeps both hashes as well, which spares a later analysis
    // the reading.
    for (const auto& record : cache.saved)
        EXPECT_TRUE(record.partialHash && record.fullHash) << record.path;
}

TEST(DuplicateDetector, TheMinimumOfTheOptionsAppliesAgainToGivenCandidates) {
    FixtureBuilder fixture("Duplicates");
    // Equal in size like the edge files, so they would be examined too if the options did not
    // exclude them.
    fixture.file("small-1", 100);
    fixture.file("small-2", 100);
    fixture.file("edge-1", 200);
    fixture.file("edge-2", 200);
    RecordingCache cache;
    auto options = defaults();
    options.minimumFileSize = 200;
    const auto analysis =
        analyse(cache, candidatesFor(fixture, {"small-1", "small-2", "edge-1", "edge-2"}), options);
    ASSERT_EQ(analysis.groups.size(), 1u);
    EXPECT_EQ(analysis.groups[0].fileSize, 200) << "a file of exactly the minimum takes part";
}

TEST(DuplicateDetector, ProgressAfterEverySixteenFilesAndTheLast) {
    InMemoryFileHashCache cache;
    const DuplicateDetector detector(cache, defaults());
    // These paths need not exist, because the hasher passed in below answers without opening
    // anything.
    std::vector<DuplicateCandidateFile> files(40);
    for (std::size_t i = 0; i < files.size(); ++i) {
        files[i].path = "/f" + std::to_string(i);
        files[i].logicalSize = 10;
    }
    std::vector<DuplicateScanProgress> reports;
    const auto results = detector.hashCandidates(
        files, Stage::fullHashing, {}, [&](const auto& report) { reports.push_back(report); },
        [](const DuplicateCandidateFile& file, const FileHashRecord*, std::stop_token) {
            // One file fails on purpose, to show that progress counts files finished and not files
            // hashed successfully.
            return file.path == "/f3" ? DuplicateDetector::HashOutcome(DuplicateDetector::HashError::changed)
                                      : DuplicateDetector::HashOutcome(std::string(64, 'a'));
        },
        {});
    EXPECT_EQ(results.size(), 39u) << "a file that fails is counted but gives no result";
    // 40 files of 10 bytes report at 16, 32 and 40, with 160, 320 and 400 bytes. The last step
    // covers 8 files, and the failed one is included in the sums.
    EXPECT_EQ(reports, (std::vector<DuplicateScanProgress>{{Stage::fullHashing, 40, 16, 160},
                                                           {Stage::fullHashing, 40, 32, 320},
                                                           {Stage::fullHashing, 40, 40, 400}}));
}

TEST(DuplicateDetector, NeverMoreFilesAtOnceThanTheLimit) {
    InMemoryFileHashCache cache;
    // Limits below 1 are raised to 1. Taken literally they would leave no thread to do the work.
    for (const std::int64_t limit : {-3, 0, 1, 3}) {
        auto options = defaults();
        options.maximumConcurrentHashes = limit;
        const DuplicateDetector detector(cache, options);
        std::vector<DuplicateCandidateFile> files(24);
        std::atomic<int> running{0};
        std::atomic<int> most{0};
        detector.hashCandidates(
            files, Stage::partialHashing, {}, [](const auto&) {},
            [&](const DuplicateCandidateFile&, const FileHashRecord*, std::stop_token) {
                const int now = ++running;
                // Raises the highest count seen without a lock. A failed exchange reloads "seen",
                // and the loop ends once another thread has stored a value at least as high or
                // this one has been written.
                for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);)
                    ;
                // Keeps each call busy long enough for others to overlap with it; calls that ended
                // at once could hide a limit that was exceeded.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                --running;
                return DuplicateDetector::HashOutcome(std::string(64, 'b'));
            },
            {});
        EXPECT_LE(most.load(), std::max<std::int64_t>(1, limit)) << limit;
    }
}

TEST(DuplicateDetector, StoppingInEitherHashingStageFailsAndLeavesTheCacheUntouched) {
    FixtureBuilder fixture("Duplicates");
    // Four equal files, so that the run has something to compare in both hashing stages and each
    // chosen stop is reached.
    for (int i = 0; i < 4; ++i)
        fixture.patternFile("copy-" + std::to_string(i), 6, 200 * KiB);
    const auto candidates = candidatesFor(fixture, {"copy-0", "copy-1", "copy-2", "copy-3"});
    // The stop is asked for from inside the progress callback, as soon as the chosen stage
    // reports. The first of the three stops the run before any hashing.
    for (const auto stopAt : {Stage::groupingBySize, Stage::partialHashing, Stage::fullHashing}) {
        RecordingCache cache;
        const DuplicateDetector detector(cache, defaults());
        std::stop_source stop;
        EXPECT_THROW(detector.findDuplicates(
                         candidates,
                         [&](const DuplicateScanProgress& report) {
                             if (report.stage == stopAt)
                                 stop.request_stop();
                         },
                         stop.get_token()),
                     DuplicateDetectionError)
            << rawValue(stopAt);
        // Holds even for a stop in the full stage, when partial hashes already exist: hashes
        // gathered before a stop are not written.
        EXPECT_EQ(cache.saves, 0) << rawValue(stopAt);
    }
}

TEST(DuplicateDetector, ACacheThatFailsOnlyCostsTime) {
    FixtureBuilder fixture("Duplicates");
    fixture.patternFile("a", 2, 100 * KiB);
    fixture.patternFile("b", 2, 100 * KiB);
    RecordingCache cache;
    // Loading and saving both throw from here on. The analysis has to go on by reading the files.
    cache.failing = true;
    EXPECT_EQ(analyse(cache, candidatesFor(fixture, {"a", "b"})).groups.size(), 1u);
    // One load and one save were attempted, so a failed load does not keep the detector from
    // trying to save.
    EXPECT_EQ(cache.loads, 1);
    EXPECT_EQ(cache.saves, 1);
}

TEST(DuplicateDetector, ACachedRecordIsUsedBelowAMillisecondOfDifferenceAndNotAtOne) {
    FixtureBuilder fixture("Duplicates");
    fixture.patternFile("a", 2, 100 * KiB);
    fixture.patternFile("b", 2, 100 * KiB);
    const auto candidates = candidatesFor(fixture, {"a", "b"});
    // A made-up value that the files do not hash to, so it can reach the result through the cache
    // alone.
    const std::string cachedHash(64, 'c');
    // Differences in seconds between the record and the file. Half a millisecond is still taken as
    // the same time, a full one is not.
    for (const auto& [difference, used] : {std::pair{0.0005, true}, std::pair{0.001, false}}) {
        RecordingCache cache;
        std::vector<FileHashRecord> records;
        for (const auto& candidate : candidates)
            records.push_back({.path = candidate.path,
                               .fileIdentifier = candidate.fileIdentifier,
                               .size = candidate.logicalSize,
                               .modified = candidate.modified + difference,
                               .partialHash = cachedHash,
                               .fullHash = cachedHash});
        // Put straight into the store, as if an earlier analysis had left the records there.
        cache.stored.saveRecords(records);
        const auto groups = analyse(cache, candidates).groups;
        ASSERT_EQ(groups.size(), 1u) << difference;
        // The files really are equal, so a group forms either way. Its id tells the cases apart:
        // the made-up hash if the records were used, the true one if the files were read.
        EXPECT_EQ(groups[0].id == cachedHash, used) << difference;
    }
}

TEST(DuplicateDetector, ASecondAnalysisReadsNoFileWhoseRecordIsValid) {
    FixtureBuilder fixture("Duplicates");
    // A quarter of a second is exact in binary, so the time can be set again later without
    // rounding.
    const auto when = Date::fromUnixSeconds(1'700'000'000.25);
    fixture.patternFile("a", 2, 300 * KiB, when);
    fixture.patternFile("b", 2, 300 * KiB, when);
    const auto candidates = candidatesFor(fixture, {"a", "b"});
    RecordingCache cache;
    // Fills the cache with the true hashes of both files.
    const auto first = analyse(cache, candidates).groups;
    ASSERT_EQ(first.size(), 1u);

    // Same inode, size and time, other bytes: only a read of the file could notice.
    const auto inode = candidates[1].fileIdentifier;
    {
        std::string bytes = FixtureBuilder::patternBytes(9, 300 * KiB);
        // The mode "r+b" writes over the existing bytes without truncating or replacing the file,
        // which keeps inode and size.
        std::FILE* out = std::fopen(fixture.path("b").c_str(), "r+b");
        ASSERT_NE(out, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
    // Comes after the file is closed, because writing moves the modification time.
    fixture.setModificationDate(when, "b");
    ASSERT_EQ(candidateFor(fixture, "b").fileIdentifier, inode);
    const auto second = analyse(cache, candidates).groups;
    // The files now differ, yet the group is the same as before: the result came from the cached
    // records.
    EXPECT_EQ(second, first);
}

TEST(DuplicateDetector, APartialOnlyRecordGainsItsFullHashWhenTheFileIsReadInFull) {
    FixtureBuilder fixture("Duplicates");
    fixture.patternFile("a", 2, 100 * KiB);
    fixture.patternFile("b", 2, 100 * KiB);
    const auto candidates = candidatesFor(fixture, {"a", "b"});
    RecordingCache cache;
    // Taken with the same 64 KiB as the default options. A partial hash over another range could
    // not match the one worked out for the other file.
    const auto partial = std::get<std::string>(DuplicateDetector::partialHash(candidates[0], 64 * KiB));
    cache.stored.saveRecords(std::vector<FileHashRecord>{{.path = candidates[0].path,
                                                          .fileIdentifier = candidates[0].fileIdentifier,
                                                          .size = candidates[0].logicalSize,
                                                          .modified = candidates[0].modified,
                                                          .partialHash = partial,
                                                          .fullHash = std::nullopt}});
    ASSERT_EQ(analyse(cache, candidates).groups.size(), 1u);
    const auto stored = cache.stored.loadRecords(std::vector<std::string>{candidates[0].path});
    ASSERT_EQ(stored.size(), 1u);
    // The partial hash survives and the full one is added, so completing a record does not discard
    // what it held.
    EXPECT_EQ(stored.begin()->second.partialHash, partial);
    EXPECT_EQ(stored.begin()->second.fullHash, sha256(FixtureBuilder::patternBytes(2, 100 * KiB)));
}

// Makes one entry for a scan listing. The identifier is the size plus 7, so the test can work it
// out again from a candidate's size, and sizes that differ give files that differ.
NodeInsertion entry(const char* name, std::int64_t size, NodeFlags flags = {},
                    CompactClassification classification = CompactClassification::unclassified) {
    NodeInsertion inserted;
    inserted.name = name;
    inserted.flags = flags;
    // A folder waits for a listing of its own, while a file has nothing further to be scanned.
    inserted.state = flags.contains(NodeFlags::directory) ? ScanState::pending : ScanState::complete;
    inserted.logicalSize = size;
    inserted.allocatedSize = size;
    inserted.modified = 1000;
    inserted.fileIdentifier = static_cast<std::uint64_t>(size) + 7;
    inserted.classification = classification;
    return inserted;
}

// Starts from an unclassified value and sets just what a test needs; the default rule 0 goes with
// no particular rule.
CompactClassification classified(FileCategory category, SafetyLevel safety = SafetyLevel::unknown,
                                 std::uint16_t rule = 0) {
    auto classification = CompactClassification::unclassified;
    classification.category = category;
    classification.safety = safety;
    classification.ruleIndex = rule;
    return classification;
}

std::uint16_t packageManagedRule() {
    const auto& rules = RuleCatalog::builtIn().rules();
    const auto found =
        std::find_if(rules.begin(), rules.end(), [](const auto& rule) { return rule.packageManaged(); });
    // Rule indexes start at 1, so the rule at position 0 gets 1. The catalog has to hold a
    // package-managed rule, or the number would not belong to one.
    return static_cast<std::uint16_t>(found - rules.begin() + 1);
}

TEST(DuplicateDetector, CandidatesAreTheTreesRemovableFilesWithTheirSensitiveLocations) {
    ScanTree tree("/root");
    DirectoryListing top;
    // The root of a new tree has id 0, and its listing has to be inserted before those of the
    // folders in it.
    top.directory = NodeID(0);
    top.entries = {
        entry("Bundle.app", 0, NodeFlags::directory | NodeFlags::package),
        entry("cache", 0, NodeFlags::directory,
              classified(FileCategory::packageManagerCaches, SafetyLevel::lowRisk, packageManagedRule())),
        entry("Applications", 0, NodeFlags::directory, classified(FileCategory::applications)),
        entry("plain", 0, NodeFlags::directory),
        entry("system.dat", 500, {}, classified(FileCategory::systemData))};
    // Ids come back in the order of the entries: 0 is Bundle.app, 1 cache, 2 Applications and 3
    // plain.
    const auto folders = tree.insertListing(top);
    const auto fill = [&](std::size_t folder, std::vector<NodeInsertion> entries) {
        DirectoryListing listing;
        listing.directory = folders[folder];
        listing.entries = std::move(entries);
        return tree.insertListing(listing);
    };
    // This file and the next two carry no classification. What makes each sensitive is the folder
    // around it: a package, a cache run by a package manager, and an applications folder.
    fill(0, {entry("inside", 101)});
    fill(1, {entry("package.tgz", 102)});
    fill(2, {entry("Tool", 103)});
    // Sizes lie around the minimum of 100, so 100 stays and 99 drops out. Protected and trashed
    // files, the symbolic link and the hard link that is already counted are left out as well.
    const auto plain =
        fill(3, {entry("kept", 104), entry("exactly", 100), entry("small", 99),
                 entry("protected", 105, {}, classified(FileCategory::unknown, SafetyLevel::protected_)),
                 entry("trashed", 106, {}, classified(FileCategory::trash)),
                 entry("link", 107, NodeFlags::symbolicLink), entry("gone", 108),
                 entry("later-link", 0, NodeFlags::hardLinked | NodeFlags::hardLinkAlreadyCounted)});
    // Index 6 is "gone". Its size would qualify, so its absence from the result is due to the
    // removal.
    tree.removeNode(plain[6]);

    std::vector<std::pair<std::string, bool>> found;
    // Starts at the root's id, so the first candidate already has to be above it.
    NodeID previous(0);
    for (const auto& candidate : DuplicateDetector::candidates(tree, RuleCatalog::builtIn(), 100)) {
        EXPECT_LT(previous, *candidate.nodeID) << "ascending ids";
        previous = *candidate.nodeID;
        EXPECT_EQ(candidate.fileIdentifier, static_cast<std::uint64_t>(candidate.logicalSize) + 7);
        EXPECT_EQ(candidate.modified, 1000);
        found.emplace_back(candidate.path, candidate.isInSensitiveLocation);
    }
    // system.dat comes first because the top listing gave it its id before the files inside the
    // folders got theirs. It is sensitive through its own category.
    EXPECT_EQ(found, (std::vector<std::pair<std::string, bool>>{{"/root/system.dat", true},
                                                                {"/root/Bundle.app/inside", true},
                                                                {"/root/cache/package.tgz", true},
                                                                {"/root/Applications/Tool", true},
                                                                {"/root/plain/kept", false},
                                                                {"/root/plain/exactly", false}}));
}

TEST(DuplicateDetector, HashTextIsSixtyFourLowerCaseHexDigits) {
    // The bytes run 7, 15, 23 and so on up to 31 * 8 + 7 = 255. The first three give "07", "0f"
    // and "17", which shows both the leading zero and the lower-case letters.
    std::array<unsigned char, 32> digest{};
    for (std::size_t i = 0; i < digest.size(); ++i)
        digest[i] = static_cast<unsigned char>(i * 8 + 7);
    const auto text = DuplicateDetector::hexDigest(digest);
    EXPECT_EQ(text.size(), 64u);
    EXPECT_EQ(text.substr(0, 6), "070f17");
    EXPECT_EQ(text.find_first_not_of("0123456789abcdef"), std::string::npos);
}

} // namespace
} // namespace sorvik
