/*
 * Drives a DuplicatesController through runs, cancellations, stored groups and cleanup, then
 * checks which copy it keeps and what candidate it makes for review. Tests with a real run scan
 * small files on disk, pass the tree to start() and wait on its future before they read the final
 * phase, groups and announcements. A gate in the cache holds the first lookup, so that a test can
 * act while a search is under way; a test that waits for that search has to open the gate first.
 * The tests of stored groups, keepers and candidates need no search and build their copies by
 * hand.
 */
#include "FuturesForTests.hpp"
#include "ReviewFixtures.hpp"
#include "Sorvik/Controllers/DuplicatesController.hpp"
#include "Sorvik/Services/RecordingAnnouncer.hpp"
#include "SorvikClassification/RuleCatalog.hpp"
#include "SorvikCore/InMemoryFileHashCache.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <QSignalSpy>
#include <atomic>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

// As long as a SHA-256 digest in hex, so the evidence text can shorten it to its first twelve
// characters and an ellipsis.
const std::string hash(64, 'c');

// A hash cache in memory whose first lookup waits at a gate until the test opens it.
class HeldCache final : public FileHashCacheRepository {
public:
    testing::Gate gate;
    // Atomic because the search counts its lookup on another thread while the test, which must
    // stay free to open the gate, reads the number.
    std::atomic<int> loads = 0;

    std::unordered_map<std::string, FileHashRecord> loadRecords(std::span<const std::string> paths) override {
        // The count rises before the wait, so a test that sees 1 knows that the search has reached
        // its lookup. Only the call that raises it to 1 waits; a second run's lookup gets 2 and
        // goes straight on, even while the first is still held.
        if (++loads == 1)
            gate.wait();
        return store_.loadRecords(paths);
    }
    void saveRecords(std::span<const FileHashRecord> records) override { store_.saveRecords(records); }

private:
    InMemoryFileHashCache store_;
};

// Each call takes the next file identifier, so two copies count as separate storages unless a test
// sets their identifiers equal, as it does for hard links. Without a date the copy stays undated,
// which is not the same as a very old one when a keeper is chosen.
DuplicateCopy copyAt(std::string path, std::optional<double> modified = {}, bool sensitive = false) {
    static std::uint64_t identifiers = 0;
    DuplicateCopy copy;
    copy.url = std::move(path);
    copy.nodeID = NodeID(7);
    copy.logicalBytes = 1000;
    copy.allocatedBytes = 4096;
    copy.modifiedAt = modified ? std::optional(Date{*modified}) : std::nullopt;
    copy.fileIdentifier = ++identifiers;
    copy.isInSensitiveLocation = sensitive;
    return copy;
}

// All groups made here share one hash and a size of 1000, so comparisons between them turn on
// their copies alone.
DuplicateGroup groupOf(std::vector<DuplicateCopy> copies) {
    return {hash, 1000, std::move(copies)};
}

// The members are built in the order they are declared: the engine needs the home folder, and the
// controller needs the cache, the engine's catalog and the announcer. Moving the controller up
// would hand it members that do not exist yet.
struct DuplicatesControllerTest : ::testing::Test {
    FixtureBuilder home{"Duplicates"};
    ClassificationEngine engine{home.root().string(), RuleCatalog::builtIn()};
    std::shared_ptr<HeldCache> cache = std::make_shared<HeldCache>();
    std::shared_ptr<RecordingAnnouncer> announcer = std::make_shared<RecordingAnnouncer>();
    DuplicatesController controller{cache, engine.catalog(), announcer};
    const DuplicateScanOptions options{1, 4096, 2};
    // What an earlier analysis left, to tell it from a new one.
    const std::vector<DuplicateGroup> earlier{groupOf({copyAt("/h/x"), copyAt("/h/y")})};

    // The first two files are the duplicates. The third has the same 20,000 bytes in length but
    // other contents, so a search that grouped by size alone would wrongly report three copies.
    DuplicatesControllerTest() {
        home.file("Documents/one.bin", 20'000);
        home.file("Backup/one copy.bin", 20'000);
        home.patternFile("Documents/other.bin", 3, 20'000);
    }
    // Runs before the members are destroyed, so a search still held at the gate, for example after
    // a failed assertion, is let go rather than left waiting during teardown.
    ~DuplicatesControllerTest() override { cache->gate.open(); }

    std::shared_ptr<ScanTree> tree() const { return testing::scannedTree(home.root().string(), engine); }

    // The copies are expected in path order, Backup before Documents, although the fixture writes
    // them the other way round. A failed ASSERT here leaves only this helper; the calling test
    // goes on.
    void expectTheFixturesGroup() const {
        ASSERT_EQ(controller.groups().size(), 1u);
        const auto& copies = controller.groups().front().copies;
        ASSERT_EQ(copies.size(), 2u);
        EXPECT_EQ(copies[0].url, home.path("Backup/one copy.bin"));
        EXPECT_EQ(copies[1].url, home.path("Documents/one.bin"));
    }
};

TEST_F(DuplicatesControllerTest, AnAnalysisReportsItsProgressThenFinishesWithItsGroups) {
    // Opened before the start, since the test waits for the whole run and nothing else would
    // release its lookup.
    cache->gate.open();
    std::vector<DuplicatesPhase> phases;
    QObject::connect(&controller, &DuplicatesController::phaseChanged,
                     [&] { phases.push_back(controller.phase()); });
    QSignalSpy groups(&controller, &DuplicatesController::groupsChanged);

    const auto future = controller.start(tree(), options);
    // Read before any wait: start() itself has to enter the running phase, with empty progress,
    // before it returns.
    EXPECT_EQ(controller.phase(), DuplicatesPhase::running({}));
    testing::waitFor(future);

    EXPECT_EQ(controller.phase(), DuplicatesPhase::finished());
    expectTheFixturesGroup();
    EXPECT_EQ(groups.count(), 1);
    // Two copies of 20,000 bytes leave one to remove, so 20,000 bytes can be won back, not 40,000.
    EXPECT_EQ(controller.reclaimableBytes(), 20'000);
    EXPECT_EQ(announcer->messages(), QStringList{"Duplicate analysis finished. 1 group found."});
    // Guards the index size() - 2 below. The least sequence is running with empty progress,
    // running at the finished stage, then the finished phase, so the last progress report has to
    // arrive before the phase settles.
    ASSERT_GE(phases.size(), 3u);
    EXPECT_EQ(phases.front(), DuplicatesPhase::running({}));
    EXPECT_TRUE(phases[phases.size() - 2].isRunning());
    EXPECT_EQ(phases[phases.size() - 2].progress().stage, DuplicateScanProgress::Stage::finished);
}

TEST_F(DuplicatesControllerTest, AnAnalysisWithoutDuplicatesFinishesEmptyAndSaysSo) {
    cache->gate.open();
    FixtureBuilder unique{"DuplicatesNone"};
    unique.patternFile("a.bin", 1, 20'000);
    unique.patternFile("b.bin", 2, 20'000);
    // Groups from before the run, so that the empty result below proves the run replaced them and
    // did not merely find nothing to add.
    controller.setGroups(earlier);

    testing::waitFor(controller.start(testing::scannedTree(unique.root().string(), engine), options));
    EXPECT_EQ(controller.phase(), DuplicatesPhase::finished());
    EXPECT_TRUE(controller.groups().empty());
    EXPECT_EQ(announcer->messages(), QStringList{"Duplicate analysis finished. 0 groups found."});
}

TEST_F(DuplicatesControllerTest, AStartWhileRunningChangesNothing) {
    // The gate is still closed, so this run cannot complete before the second start is tried.
    const auto running = controller.start(tree(), options);
    const auto phase = controller.phase();
    QSignalSpy phases(&controller, &DuplicatesController::phaseChanged);

    const auto ignored = controller.start(tree(), options);
    // A refused start gives back a future that has already finished, so a caller who waits on it
    // is not held up by the run in progress.
    EXPECT_TRUE(ignored.isFinished());
    EXPECT_EQ(controller.phase(), phase);

    cache->gate.open();
    testing::waitFor(running);
    EXPECT_EQ(controller.phase(), DuplicatesPhase::finished());
    // One lookup and one announcement for two starts: the second began no search of its own.
    EXPECT_EQ(cache->loads, 1);
    EXPECT_EQ(announcer->messages().size(), 1);
}

TEST_F(DuplicatesControllerTest, CancellingSettlesAtOnceAndIdlesOnceTheSearchHasStopped) {
    for (const bool held : {false, true}) {
        // A controller for each pass, so the phase and groups of the first pass cannot leak into
        // the second. The cache and announcer are shared, which lets the check after the loop
        // cover both passes.
        DuplicatesController cancelled{cache, engine.catalog(), announcer};
        cancelled.setGroups(held ? earlier : std::vector<DuplicateGroup>{});
        const auto future = cancelled.start(tree(), options);
        cancelled.cancel();
        // No events are processed between cancel() and this line, so cancel() itself must settle
        // the phase: finished when groups are held, idle when there are none.
        EXPECT_EQ(cancelled.phase(), held ? DuplicatesPhase::finished() : DuplicatesPhase::idle()) << held;

        cache->gate.open();
        testing::waitFor(future);
        // When the stopped search reports its end, the phase becomes idle in both passes, even
        // where it was finished a moment before. The groups held stay as they were.
        EXPECT_EQ(cancelled.phase(), DuplicatesPhase::idle()) << held;
        EXPECT_EQ(cancelled.groups(), held ? earlier : std::vector<DuplicateGroup>{}) << held;
    }
    EXPECT_TRUE(announcer->messages().empty());
}

TEST_F(DuplicatesControllerTest, CancellingWithoutARunSettlesOnTheGroupsHeld) {
    controller.cancel();
    EXPECT_EQ(controller.phase(), DuplicatesPhase::idle());
    controller.setGroups(earlier);
    controller.cancel();
    EXPECT_EQ(controller.phase(), DuplicatesPhase::finished());
}

TEST_F(DuplicatesControllerTest, TheLateEndOfACancelledRunLeavesTheNextRunAlone) {
    controller.setGroups(earlier);
    const auto cancelledRun = controller.start(tree(), options);
    // The first run must have taken the held lookup before it is cancelled. Otherwise the next run
    // could be the one to raise the count to 1, and waiting for it would hang at the closed gate.
    ASSERT_TRUE(testing::eventually([&] { return cache->loads == 1; }));
    controller.cancel();
    // The cache holds only its first lookup: this run goes through.
    testing::waitFor(controller.start(tree(), options));
    ASSERT_EQ(controller.phase(), DuplicatesPhase::finished());
    expectTheFixturesGroup();

    cache->gate.open();
    testing::waitFor(cancelledRun);
    // A cancelled run ends in the idle phase when no other has followed it. Here its end comes
    // after a newer run has finished, so it must change neither that run's phase nor its groups,
    // and it announces nothing.
    EXPECT_EQ(controller.phase(), DuplicatesPhase::finished());
    expectTheFixturesGroup();
    EXPECT_EQ(announcer->messages().size(), 1);
}

TEST_F(DuplicatesControllerTest, EqualGroupsAreStoredSilently) {
    controller.setGroups(earlier);
    // Attached after the first setGroups(), so it counts only what the second, equal one emits.
    QSignalSpy groups(&controller, &DuplicatesController::groupsChanged);
    controller.setGroups(earlier);
    EXPECT_EQ(groups.count(), 0);
}

TEST_F(DuplicatesControllerTest, ReclaimableBytesCountEachSharedStorageOnce) {
    auto linked = copyAt("/h/link");
    auto original = copyAt("/h/original");
    linked.fileIdentifier = original.fileIdentifier;
    controller.setGroups({
        {hash, 100, {copyAt("/h/a"), copyAt("/h/b"), copyAt("/h/c")}},
        {hash, 50, {original, linked}},
    });
    // Three storages of 100 bytes leave two to remove, 2 × 100 = 200. The linked pair shares one
    // identifier, so it is a single storage and adds (1 − 1) × 50 = 0. The sizes come from the
    // groups, not from the 1000 bytes each copy carries.
    EXPECT_EQ(controller.reclaimableBytes(), 200);
}

// What a cleanup moved leaves the groups, a folder taking the copies inside it; a group without two
// storages left leaves the results.
TEST_F(DuplicatesControllerTest, MovedPathsLeaveTheGroupsAndGroupsWithOneStorageLeftLeaveTheResults) {
    const auto x = copyAt("/h/x"), xy = copyAt("/h/xy"), z = copyAt("/h/z");
    const auto inside = copyAt("/h/d/deep/p"), beside = copyAt("/h/q");
    auto original = copyAt("/h/l1"), linked = copyAt("/h/l2");
    linked.fileIdentifier = original.fileIdentifier;
    const auto other = copyAt("/h/m");
    controller.setGroups(
        {groupOf({x, xy, z}), groupOf({inside, beside}), groupOf({original, linked, other})});
    QSignalSpy groups(&controller, &DuplicatesController::groupsChanged);

    // "/h/x" takes x but not "/h/xy", so a path matches whole names and not just leading
    // characters. "/h/d" takes the copy deep inside it and leaves q alone in its group. Without
    // "/h/m" the third group still has two copies, but they share one storage, so it goes too.
    controller.removePaths({"/h/x", "/h/d", "/h/m"});
    EXPECT_EQ(controller.groups(), std::vector{groupOf({xy, z})});
    // One signal for the whole call, though three groups changed; a path that matches nothing, as
    // below, gives none.
    EXPECT_EQ(groups.count(), 1);

    controller.removePaths({"/h/elsewhere"});
    EXPECT_EQ(groups.count(), 1);
    controller.removePaths({"/h/z"});
    EXPECT_TRUE(controller.groups().empty());
}

TEST(DuplicatesKeeperTest, TheOldestCopyOutsideDownloadsTheTrashAndSensitivePlacesIsKept) {
    struct Case {
        std::string name;
        std::vector<DuplicateCopy> copies;
        std::optional<std::string> keeper;
    };
    // Place is weighed before age: a Downloads copy dated 10 loses to a Docs copy dated 20. If
    // every copy is in an excluded place, age decides among them again, so 10 wins over 20 and 30.
    // The folder name is matched with its case, which leaves "downloads" an ordinary folder.
    const std::vector<Case> cases{
        {"downloads lose", {copyAt("/h/Downloads/a", 10), copyAt("/h/Docs/a", 20)}, "/h/Docs/a"},
        {"the Trash loses", {copyAt("/h/.Trash/a", 10), copyAt("/h/Docs/a", 20)}, "/h/Docs/a"},
        {"sensitive loses", {copyAt("/h/App/a", 10, true), copyAt("/h/Docs/a", 20)}, "/h/Docs/a"},
        {"all excluded: the oldest",
         {copyAt("/h/Downloads/a", 30), copyAt("/h/App/a", 20, true), copyAt("/h/.Trash/a", 10)},
         "/h/.Trash/a"},
        {"lower-case downloads count",
         {copyAt("/h/downloads/a", 10), copyAt("/h/Docs/a", 20)},
         "/h/downloads/a"},
        {"undated last", {copyAt("/h/x"), copyAt("/h/y", 20)}, "/h/y"},
        {"equal dates: the first", {copyAt("/h/p", 10), copyAt("/h/q", 10)}, "/h/p"},
        {"all undated: the first", {copyAt("/h/p"), copyAt("/h/q")}, "/h/p"},
        {"no copies", {}, std::nullopt},
    };
    for (const auto& [name, copies, keeper] : cases) {
        // A group without copies has no keeper, so the result has to be tested before its path is
        // read.
        const auto kept = DuplicatesController::keeper(groupOf(copies));
        EXPECT_EQ(kept ? std::optional(kept->url) : std::nullopt, keeper) << name;
    }
}

TEST(DuplicatesCandidateTest, ACopyIsProposedForReviewWithTheOtherCopiesAsEvidence) {
    std::vector<DuplicateCopy> copies;
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g"})
        copies.push_back(copyAt(std::string("/h/") + name, 100));
    const auto group = groupOf(copies);
    // The third of seven copies is proposed, so the evidence must skip an entry in the middle of
    // the list.
    const auto candidate = DuplicatesController::makeCandidate(copies[2], group);

    EXPECT_EQ(candidate.id(), "/h/c");
    EXPECT_EQ(candidate.url(), "/h/c");
    EXPECT_EQ(candidate.name(), "c");
    EXPECT_EQ(candidate.nodeID(), NodeID(7));
    EXPECT_EQ(candidate.kind(), NodeKind::file);
    EXPECT_EQ(candidate.allocatedBytes(), 4096);
    EXPECT_EQ(candidate.logicalBytes(), 1000);
    EXPECT_EQ(candidate.group(), SuggestionGroup::duplicates);
    EXPECT_EQ(candidate.modifiedAt(), Date{100});
    EXPECT_FALSE(candidate.accessedAt());
    EXPECT_FALSE(candidate.appearsActivelyUsed());
    EXPECT_EQ(candidate.duplicateGroupID(), hash);

    const auto& verdict = candidate.classification();
    EXPECT_EQ(verdict.category(), FileCategory::duplicates);
    EXPECT_EQ(verdict.categoryPath(), std::vector<std::string>{"Duplicates"});
    EXPECT_EQ(verdict.safetyLevel(), SafetyLevel::reviewRequired);
    EXPECT_DOUBLE_EQ(verdict.riskScore(), 0.45);
    EXPECT_DOUBLE_EQ(verdict.confidence(), 0.99);
    EXPECT_EQ(verdict.recommendedAction(), RecommendedAction::review);
    EXPECT_EQ(verdict.ruleIdentifier(), "duplicates.content-hash");
    EXPECT_EQ(verdict.providerIdentifier(), "heuristic");
    EXPECT_EQ(verdict.evidenceTier(), EvidenceTier::modelInference);
    EXPECT_FALSE(verdict.isReproducible());
    EXPECT_FALSE(verdict.origin());
    EXPECT_EQ(verdict.explanation(),
              "An identical copy of this file exists elsewhere. Removing one copy frees "
              "space, but check that you keep the copy in the place you expect to find "
              "it. " +
                  group.recommendation());
    // The sentence counts all six other copies, but only the first five are listed, in group
    // order: a, b, d, e and f. The proposed c is skipped and g falls past the limit.
    const std::vector<Evidence> evidence{
        {Evidence::Kind::heuristic, "Byte-for-byte identical to 6 other copies (SHA-256 cccccccccccc\u2026).",
         0.1, 0},
        {Evidence::Kind::location, "Other copy: /h/a", 0, 0},
        {Evidence::Kind::location, "Other copy: /h/b", 0, 0},
        {Evidence::Kind::location, "Other copy: /h/d", 0, 0},
        {Evidence::Kind::location, "Other copy: /h/e", 0, 0},
        {Evidence::Kind::location, "Other copy: /h/f", 0, 0},
    };
    EXPECT_EQ(verdict.evidence(), evidence);
}

// The sensitive place is named in Linux words, also under a folder whose name ends in ".app".
TEST(DuplicatesCandidateTest, ACopyInASensitivePlaceIsHighRiskAndSaysWhy) {
    const std::string why = "This copy is inside an application folder or package-managed folder; tools may "
                            "expect it to be there.";
    // The second path lies under a folder ending in ".app", yet the wording must be the same for
    // both.
    for (const auto* path : {"/h/Games/Atlas/data", "/opt/Atlas.app/data"}) {
        SCOPED_TRACE(path);
        const std::vector<DuplicateCopy> copies{copyAt(path, 1, true), copyAt("/h/Docs/data", 2)};
        const auto verdict = DuplicatesController::makeCandidate(copies[0], groupOf(copies)).classification();
        EXPECT_EQ(verdict.safetyLevel(), SafetyLevel::highRisk);
        EXPECT_DOUBLE_EQ(verdict.riskScore(), 0.8);
        EXPECT_DOUBLE_EQ(verdict.confidence(), 0.99);
        EXPECT_EQ(verdict.recommendedAction(), RecommendedAction::archive);
        // Guards the indexes below. With a single other copy the reason for the sensitive place
        // comes third and last, and the first sentence says "copy", not "copies".
        ASSERT_EQ(verdict.evidence().size(), 3u);
        EXPECT_EQ(verdict.evidence()[0].summary,
                  "Byte-for-byte identical to 1 other copy (SHA-256 cccccccccccc\u2026).");
        EXPECT_EQ(verdict.evidence()[2], (Evidence{Evidence::Kind::packageStructure, why, 0, 0.3}));
    }
}

} // namespace
} // namespace sorvik
