/*
 * Runs whole scans of small fixture trees and compares three views of each: the result that run()
 * returns, the tree the run holds, and what the repository recorded. A test first sets up the
 * repository and the enumerator, then prepares a run and starts it. A hook called before a folder
 * is listed blocks, cancels or reads progress at a chosen folder, so the tests hang on events in
 * the scan and not on sleeps.
 */
#include "CoordinatorFixtures.hpp"
#include "SorvikScanner/ScanRun.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <gtest/gtest.h>
#include <map>

namespace sorvik {
namespace {

using namespace sorvik::testing;
using namespace std::chrono_literals;

// Five files at the top, folders a (with a folder inside) and b, an excluded folder and a link.
void buildTree(FixtureBuilder& fixture) {
    // Tests rely on these numbers: 5 files at the top counting the link, 2 under a, 2 under b and
    // 1 in skipped, so 10 in all, or 9 when skipped is excluded. The folders are a, a/inner, b and
    // skipped.
    fixture.file("top.bin", 70'000);
    fixture.file("notes.txt", 20);
    fixture.file("readme.md", 30);
    fixture.file("photo.jpg", 9000);
    // The target does not exist, which does no harm as the link is not followed; its own size is
    // the length of the target text, 15 bytes.
    fixture.symbolicLink("link", "/nowhere/at/all");
    fixture.file("a/one.bin", 3000);
    fixture.file("a/inner/deep.log", 123);
    fixture.file("b/two.bin", 500);
    fixture.file("b/three.bin", 600);
    fixture.file("skipped/hidden.bin", 9);
}

// Keys are the raw values of the kinds, as in a summary's issueCounts, so the two maps can be
// compared directly. A kind without issues has no key, not a zero.
std::map<std::string, std::int64_t> countsOf(const std::vector<ScanIssue>& issues) {
    std::map<std::string, std::int64_t> counts;
    for (const auto& issue : issues)
        ++counts[std::string(rawValue(issue.kind))];
    return counts;
}

// Both parts are shared, so a test can still steer and question them while the coordinator uses
// them.
struct Steered {
    std::shared_ptr<RecordingRepository> repository = std::make_shared<RecordingRepository>();
    std::shared_ptr<SteeredEnumerator> enumerator = std::make_shared<SteeredEnumerator>();
};

// The listings of folders a and b wait for the first and the second save of nodes, so that the
// periodic saver has stored rows twice before the scan can end.
void waitForTwoSavesDuringTheScan(Steered& steered, const FixtureBuilder& fixture) {
    // The hook holds steered by reference, so steered must outlive the run; the two paths are
    // copied into it.
    steered.enumerator->before = [&steered, a = fixture.path("a"),
                                  b = fixture.path("b")](const std::string& path) {
        // Paths are compared exactly, so a/inner and the other folders are listed without waiting.
        if (path == a || path == b)
            steered.repository->waitForNodeSaves(path == a ? 1 : 2);
    };
}

TEST(ScanRun, StoresEveryNodeOnceWithTheIssuesAndTheFinalSession) {
    FixtureBuilder fixture("RunStores");
    buildTree(fixture);
    Steered steered;
    waitForTwoSavesDuringTheScan(steered, fixture);
    // The save interval is left at its default here: with the 1h other tests pass, the listings of
    // a and b would wait for saves that do not come.
    const auto run = coordinator(steered.repository, steered.enumerator)
                         .prepareScan(scopeOf(fixture.root().string(), {fixture.path("skipped")}),
                                      std::nullopt, Date::now());
    // Preparing scans nothing yet; run() does the work and returns when the run has finished.
    EXPECT_FALSE(run->isFinished());
    const auto result = run->run();

    EXPECT_TRUE(run->isFinished());
    EXPECT_EQ(result.persistenceError, std::nullopt);
    EXPECT_EQ(steered.repository->sessionStates(),
              (std::vector{ScanSessionState::inProgress, ScanSessionState::completed}));
    // Two periodic batches, then the final one.
    const auto batches = steered.repository->batches();
    // More periodic saves may fit in, hence at least three and not exactly three. This has to stop
    // the test, as the next lines index the batches.
    ASSERT_GE(batches.size(), 3u);
    EXPECT_GT(batches[0], 0u);
    EXPECT_GT(batches[1], 0u);

    const auto& tree = *run->tree();
    const auto rows = tree.allPersistedNodes();
    // Rows arrive over several batches, so this holds only if a row that changed after an early
    // save is stored again in its final form.
    EXPECT_EQ(steered.repository->loadNodes(result.session.id), rows);
    EXPECT_TRUE(tree.isFinished());
    EXPECT_EQ(steered.repository->loadIssues(result.session.id), result.issues);
    EXPECT_EQ(steered.repository->loadSession(result.session.id), result.session);

    const auto& session = result.session;
    EXPECT_EQ(session.id, run->initialSession().id);
    EXPECT_EQ(session.state, ScanSessionState::completed);
    ASSERT_TRUE(session.finishedAt);
    EXPECT_GE(session.finishedAt->secondsSinceReference, session.startedAt.secondsSinceReference);
    EXPECT_EQ(session.summary, tree.summary(0, countsOf(result.issues)));
    EXPECT_EQ(session.summary.fileCount, 9); // the link counts as a file
    EXPECT_EQ(session.summary.directoryCount, 4);
    // Adds up to 83,288 bytes: 83,273 in the eight files and 15 for the link. The 9 bytes of
    // skipped/hidden.bin are left out, though the folder skipped itself is among the 4 folders.
    EXPECT_EQ(session.summary.logicalBytes,
              70'000 + 20 + 30 + 9000 + 3000 + 123 + 500 + 600 +
                  static_cast<std::int64_t>(std::string("/nowhere/at/all").size()));
    // Places skipped on purpose are counted by kind but are not problems.
    EXPECT_EQ(session.summary.issueCount, 0);
    EXPECT_EQ(session.summary.issueCounts,
              (std::map<std::string, std::int64_t>{{"excluded", 1}, {"symbolicLinkNotFollowed", 1}}));
}

TEST(ScanRun, AFailedPeriodicSaveIsAWarningAndItsRowsAreStoredLater) {
    FixtureBuilder fixture("RunFailedSave");
    buildTree(fixture);
    Steered steered;
    // Saves are numbered from 1. The listing of b waits for the second one, so the failure falls
    // within the scan and not on the final write.
    steered.repository->failingNodeSaves = {2};
    waitForTwoSavesDuringTheScan(steered, fixture);
    const auto run = coordinator(steered.repository, steered.enumerator)
                         .prepareScan(scopeOf(fixture.root().string()), std::nullopt, Date::now());
    const auto result = run->run();

    EXPECT_EQ(result.session.state, ScanSessionState::completed);
    // The error stays in the result although later saves succeed, and the session still ends as
    // completed.
    EXPECT_EQ(result.persistenceError, std::string(diskFull) + " (save 2)");
    EXPECT_EQ(steered.repository->loadSession(result.session.id), result.session);
    // Equal only if the rows of the failed batch went out again with a later save.
    EXPECT_EQ(steered.repository->loadNodes(result.session.id), run->tree()->allPersistedNodes());
}

TEST(ScanRun, AFailedFinalWriteSkipsTheRestAndKeepsTheRowsForTheNextSave) {
    struct Case {
        const char* name;
        bool failNodes;
        bool failIssues;
        const char* message;
    };
    // Each case breaks one step of the final write and gets its own repository, so save numbers
    // start again at 1.
    for (const auto& c :
         {Case{"nodes", true, false, " (save 1)"}, Case{"issues", false, true, " (issues)"}}) {
        SCOPED_TRACE(c.name);
        FixtureBuilder fixture("RunFailedFinal");
        buildTree(fixture);
        const auto repository = std::make_shared<RecordingRepository>();
        if (c.failNodes)
            repository->failingNodeSaves = {1};
        repository->failIssues = c.failIssues;
        // No periodic save within the scan: the final write is the first.
        const auto run = coordinator(repository, std::make_shared<BulkFileEnumerator>(), 1h)
                             .prepareScan(scopeOf(fixture.root().string()), std::nullopt, Date::now());
        const auto result = run->run();

        EXPECT_EQ(result.session.state, ScanSessionState::completed);
        EXPECT_EQ(result.persistenceError, std::string(diskFull) + c.message);
        // The closing state is not written once nodes or issues have failed. The stored session
        // therefore stays in progress and does not claim rows or issues that are absent, while the
        // returned one says completed.
        EXPECT_EQ(repository->sessionStates(), std::vector{ScanSessionState::inProgress});
        EXPECT_EQ(repository->loadSession(result.session.id)->state, ScanSessionState::inProgress);
        // Once saves work again, the next drain stores what the failed one could not.
        repository->failingNodeSaves.clear();
        // Uses the same session id, so the drained rows join those already stored and the whole
        // set can be compared with the tree.
        repository->saveNodes(run->tree()->drainDirtyNodes(), result.session.id);
        EXPECT_EQ(repository->loadNodes(result.session.id), run->tree()->allPersistedNodes());
    }
}

TEST(ScanRun, CancelEndsTheSessionCancelledWithUnfinishedFoldersPartial) {
    FixtureBuilder fixture("RunCancel");
    buildTree(fixture);
    fixture.file("a/more/x.bin", 10);
    fixture.file("a/other/y.bin", 10);
    Steered steered;
    // Declared before the hook, which refers to it, and assigned after; the hook is first called
    // inside run(), when the pointer is set.
    std::shared_ptr<ScanRun> run;
    // Cancelled as the first folder inside a is about to be listed: a itself is listed by then.
    steered.enumerator->before = [&, inside = fixture.path("a") + "/"](const std::string& path) {
        if (path.starts_with(inside))
            run->cancel();
    };
    run = coordinator(steered.repository, steered.enumerator, 1h)
              .prepareScan(scopeOf(fixture.root().string()), std::nullopt, Date::now());
    const auto result = run->run();

    EXPECT_EQ(result.session.state, ScanSessionState::cancelled);
    EXPECT_TRUE(result.session.finishedAt);
    EXPECT_EQ(result.persistenceError, std::nullopt);
    EXPECT_EQ(steered.repository->loadSession(result.session.id), result.session);
    const auto& tree = *run->tree();
    // The unfinished folders below make the root partial too, and none is left pending, so the
    // tree is closed although the scan was cut short.
    EXPECT_EQ(tree.rootState(), ScanState::partial);
    EXPECT_EQ(tree.pendingDirectoryCount(), 0);
    // What a holds was found but never listed.
    for (const auto* name : {"a/inner", "a/more", "a/other"}) {
        const auto id = tree.nodeIDForPath(fixture.path(name));
        ASSERT_TRUE(id) << name;
        EXPECT_EQ(tree.node(*id)->scanState, ScanState::partial) << name;
    }
    // The issue counts are taken from the summary itself, so this checks its other numbers against
    // the tree.
    EXPECT_EQ(result.session.summary, tree.summary(0, result.session.summary.issueCounts));
    EXPECT_EQ(steered.repository->loadNodes(result.session.id), tree.allPersistedNodes());
}

TEST(ScanRun, ARunRunsOnce) {
    FixtureBuilder fixture("RunOnce");
    fixture.file("x.bin", 10);
    const auto run = coordinator(std::make_shared<RecordingRepository>())
                         .prepareScan(scopeOf(fixture.root().string()), std::nullopt, Date::now());
    run->run();
    // A run has one session and one tree; scanning again takes a newly prepared run.
    EXPECT_THROW(run->run(), std::logic_error);
}

TEST(ScanRunProgress, EstimatesAgainstThePreviousFileCountAndReportsOneWhenFinished) {
    struct Case {
        std::optional<std::int64_t> previousFiles;
        std::optional<double> whileScanning; // when folder a is about to be listed: 5 files known
    };
    // The estimate is files found over files last time, held at 0.99 until the end: 5/10 gives
    // 0.5, while 5/4 and 5/5 both give 0.99. A previous count of zero or none gives no estimate.
    for (const auto& c : {Case{10, 0.5}, Case{4, 0.99}, Case{5, 0.99}, Case{0, std::nullopt},
                          Case{std::nullopt, std::nullopt}}) {
        SCOPED_TRACE(c.previousFiles.value_or(-1));
        FixtureBuilder fixture("RunProgress");
        buildTree(fixture);
        std::optional<ScanSummary> previous;
        if (c.previousFiles) {
            previous.emplace();
            previous->fileCount = *c.previousFiles;
        }
        Steered steered;
        std::shared_ptr<ScanRun> run;
        std::optional<ScanProgress> seen;
        // Five files are known here only if the top has been listed and no other folder has yet
        // added its own.
        steered.enumerator->before = [&, a = fixture.path("a")](const std::string& path) {
            if (path == a)
                seen = run->progress();
        };
        run = coordinator(steered.repository, steered.enumerator)
                  .prepareScan(scopeOf(fixture.root().string()), previous, Date::now());
        // An empty optional compares as less than 0, so a missing count and a count of 0 both
        // expect no estimate.
        EXPECT_EQ(run->progress().estimatedFraction, c.previousFiles > 0 ? std::optional(0.0) : std::nullopt);
        run->run();

        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->filesDiscovered, 5);
        EXPECT_EQ(seen->estimatedFraction, c.whileScanning);
        EXPECT_EQ(seen->currentPath, fixture.path("a"));
        EXPECT_GT(seen->directoriesPending, 0);
        const auto after = run->progress();
        // Finished means exactly 1.0, even in the cases that had no estimate during the scan.
        EXPECT_EQ(after.estimatedFraction, 1.0);
        // Nothing is excluded in this test, so skipped/hidden.bin makes the tenth file.
        EXPECT_EQ(after.filesDiscovered, 10);
        EXPECT_EQ(after.directoriesPending, 0);
        EXPECT_GE(after.elapsed, seen->elapsed);
        EXPECT_EQ(after.topCategories, run->tree()->categoryAggregates());
    }
}

} // namespace
} // namespace sorvik
