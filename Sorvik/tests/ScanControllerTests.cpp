/*
 * Drives a ScanController through scans, rescans, removals and restores, over real folders on disk
 * and an in-memory store. The controller, its coordinator and the test share the store and the
 * enumerator, so a test steers the outcome by setting a failure flag or by closing a gate. The
 * gate parks the scan at a folder of that name, which makes the middle of a scan repeatable; it
 * has to be opened before the scan's future is waited for. The last test swaps the doubles for the
 * live composition and its SQLite database, across a restart.
 */
#include "FuturesForTests.hpp"
#include "Sorvik/Controllers/ScanController.hpp"
#include "Sorvik/Services/RecordingAnnouncer.hpp"
#include "SorvikClassification/RuleCatalog.hpp"
#include "SorvikCore/ByteFormatting.hpp"
#include "SorvikCore/InMemoryScanSessionRepository.hpp"
#include "SorvikCore/PathUtilities.hpp"
#include "SorvikScanner/BulkFileEnumerator.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/SampleHome.hpp"

#include <QSignalSpy>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <stdexcept>

namespace sorvik {
namespace {

using testing::eventually;

using namespace std::chrono_literals;

// Thrown by the store and compared with what the controller shows, so the text has to arrive
// unchanged.
const std::string diskFull = "The disk is full.";

// Holds a background thread until the test opens it.
class Gate {
public:
    // Notes the arrival before waiting, so a test can tell that the thread is held. The predicate
    // lets a thread straight through an open gate and sends it back to sleep after a spurious
    // wakeup.
    void pass() {
        std::unique_lock lock(mutex_);
        reached_ = true;
        changed_.notify_all();
        changed_.wait(lock, [&] { return open_; });
    }
    // Stays true after the thread has moved on, so it tells that a thread arrived, not that one is
    // waiting now.
    bool reached() const {
        const std::lock_guard lock(mutex_);
        return reached_;
    }
    void open() {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool reached_ = false;
    // Nothing sets this back to false: to hold another scan, a test puts a new gate in place.
    bool open_ = false;
};

// The real listing, except that a folder named "gate" is listed only once the gate is open.
class GatedEnumerator final : public FileEnumerator {
public:
    // Tests swap in a new gate between scans. The listing reads this pointer without a lock, so it
    // may change only while no scan runs.
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();

    ListingOutcome listDirectory(const std::string& path, const std::optional<FileSystemIdentity>& expected,
                                 const Visitor& visit) const override {
        // Just the last component counts, so a folder named gate is held at any depth; the rescan
        // tests use this with home/gate/sub/gate. The wait comes before the real listing, so
        // nothing inside the folder is known yet.
        if (PathUtilities::lastComponent(path) == "gate")
            gate->pass();
        return real_.listDirectory(path, expected, visit);
    }

private:
    BulkFileEnumerator real_;
};

// An in-memory store that fails the writes and reads it is told to, can hold the loading of nodes,
// and records what the controller asked of it.
class ScriptedRepository final : public ScanSessionRepository {
public:
    // Set before the operation under test starts.
    bool failSaveSession = false;
    bool failSaveNodes = false;
    bool failUpdates = false;
    bool failRecent = false;
    bool failMarking = false;
    bool failPrune = false;
    // Null lets loads pass; a test sets it before the restore it wants to hold.
    std::shared_ptr<Gate> loadNodesGate;

    void saveSession(const ScanSession& session) override {
        // Fails before the store is touched, so a refused session leaves no trace in it.
        failIf(failSaveSession);
        store_.saveSession(session);
    }
    void updateSession(const ScanSession& session) override {
        // Counted before the failure check, so a refused update still counts as asked for.
        record([&] { ++updates_; });
        failIf(failUpdates);
        store_.updateSession(session);
    }
    void saveNodes(std::span<const PersistedNode> nodes, const Uuid& id) override {
        failIf(failSaveNodes);
        store_.saveNodes(nodes, id);
    }
    std::vector<PersistedNode> loadNodes(const Uuid& id) override {
        if (loadNodesGate)
            loadNodesGate->pass();
        return store_.loadNodes(id);
    }
    void saveIssues(std::span<const ScanIssue> issues, const Uuid& id) override {
        store_.saveIssues(issues, id);
    }
    std::vector<ScanIssue> loadIssues(const Uuid& id) override { return store_.loadIssues(id); }
    std::optional<ScanSession> loadSession(const Uuid& id) override { return store_.loadSession(id); }
    std::vector<ScanSession> recentSessions(std::size_t limit) override {
        // The limit is noted even when the read then fails.
        record([&] { limits_.push_back(limit); });
        failIf(failRecent);
        return store_.recentSessions(limit);
    }
    void deleteSession(const Uuid& id) override { store_.deleteSession(id); }
    std::int64_t markUnfinishedSessionsInterrupted() override {
        failIf(failMarking);
        return store_.markUnfinishedSessionsInterrupted();
    }
    void pruneNodesKeepingLatest(std::size_t count) override {
        // One entry for a call, so the list shows both how often the controller pruned and how
        // many scans it kept.
        record([&] { prunes_.push_back(count); });
        failIf(failPrune);
        store_.pruneNodesKeepingLatest(count);
    }

    std::vector<std::size_t> recentLimits() const { return recorded(limits_); }
    std::vector<std::size_t> prunes() const { return recorded(prunes_); }
    int updates() const { return recorded(updates_); }

private:
    static void failIf(bool fail) {
        if (fail)
            throw std::runtime_error(diskFull);
    }
    // Runs the change under the lock, because the controller may call the store from a background
    // thread while the test reads the records.
    template <class Change> void record(Change change) {
        const std::lock_guard lock(mutex_);
        change();
    }
    // Takes the member by reference and copies it once the lock is held; a parameter by value
    // would be copied before the lock.
    template <class T> T recorded(const T& value) const {
        const std::lock_guard lock(mutex_);
        return value;
    }

    InMemoryScanSessionRepository store_;
    mutable std::mutex mutex_;
    std::vector<std::size_t> limits_;
    std::vector<std::size_t> prunes_;
    int updates_ = 0;
};

// Started scans and stored sessions both get their scope here, so two scopes of one root differ at
// most in their exclusions.
ScanScope scopeOf(const std::string& root, std::vector<std::string> exclusions = {}) {
    return ScanScope::make(ScanScopeKind::custom, root, std::nullopt, false, false, std::move(exclusions), 0);
}

// A stored session of the root that the controller may take as its baseline.
ScanSession storedSession(const std::string& root, ScanSessionState state, std::int64_t files,
                          double started) {
    ScanSession session;
    session.id = Uuid::random();
    session.scope = scopeOf(root);
    // Callers pass small rising numbers, which give the stored sessions a definite order of age.
    session.startedAt = Date{started};
    session.state = state;
    session.summary.fileCount = files;
    return session;
}

struct ScanControllerTest : ::testing::Test {
    FixtureBuilder fixture{"ScanController"};
    std::shared_ptr<ScriptedRepository> repository = std::make_shared<ScriptedRepository>();
    std::shared_ptr<GatedEnumerator> enumerator = std::make_shared<GatedEnumerator>();
    std::shared_ptr<RecordingAnnouncer> announcer = std::make_shared<RecordingAnnouncer>();
    // make reads the repository, the enumerator and the announcer, so those three have to be
    // declared above this member.
    std::unique_ptr<ScanController> controller = make();

    ScanControllerTest() {
        // Four files and 17000 bytes in all: two files with 8000 bytes at the top, two behind the
        // gate. The counts in the tests rest on these numbers.
        fixture.file("home/a.bin", 5000);
        fixture.file("home/b.bin", 3000);
        // Held at the gate, a scan has found the two files at the top and nothing below.
        fixture.file("home/gate/c.bin", 7000);
        fixture.file("home/gate/sub/d.bin", 2000);
    }
    // Runs before the members are destroyed, so a scan still held when an assertion ended its test
    // early can go on and finish.
    ~ScanControllerTest() override { enumerator->gate->open(); }

    // Binds the new controller to the members as they are now, so a test that replaces the
    // repository or the enumerator calls this again. Called with the same repository, it plays a
    // restart of the application over the same stored data.
    std::unique_ptr<ScanController> make() {
        auto coordinator = std::make_shared<const ScanCoordinator>(
            repository, ClassificationEngine("/nonexistent-home", RuleCatalog::builtIn()), enumerator,
            MetadataCollector(), 20ms, 2);
        return std::make_unique<ScanController>(repository, std::move(coordinator), announcer);
    }

    std::string home() const { return fixture.path("home"); }
    // A refused path as the refusals name it: whole and in quotes.
    QString quoted(const char* relative) const {
        return QString::fromStdString("\u201c" + fixture.path(relative) + "\u201d");
    }

    // A finished scan of the home, with the gate open.
    void scanHome(std::vector<std::string> exclusions = {}) {
        // The scan passes through the folder named gate, so with the gate closed the wait below
        // could not succeed.
        enumerator->gate->open();
        testing::waitFor(controller->startScan(scopeOf(home(), std::move(exclusions))));
        ASSERT_EQ(controller->phase(), ScanPhase::finished());
    }

    // Starts a scan of the home and returns once it waits at the gate, the root listed.
    QFuture<void> startHeldScan() {
        auto future = controller->startScan(scopeOf(home()));
        // EXPECT_ and not ASSERT_, since the fatal form needs a function that returns void.
        EXPECT_TRUE(eventually([&] { return enumerator->gate->reached(); }));
        // Reaching the gate and publishing the count are separate events, so both are awaited. The
        // two files are a.bin and b.bin; progress is tested for presence before it is read.
        EXPECT_TRUE(eventually(
            [&] { return controller->progress() && controller->progress()->filesDiscovered == 2; }));
        return future;
    }

    NodeID idOf(const std::string& relative) const {
        const auto id = controller->tree()->nodeIDForPath(fixture.path(relative));
        EXPECT_TRUE(id) << relative;
        // A missing path has already failed the test above; the absent id keeps an empty optional
        // from being dereferenced.
        return id.value_or(NodeID(NodeID::absentRawValue));
    }
};

TEST_F(ScanControllerTest, StartsIdleWithNothingShown) {
    EXPECT_EQ(controller->phase(), ScanPhase::idle());
    EXPECT_FALSE(controller->progress());
    EXPECT_FALSE(controller->session());
    EXPECT_FALSE(controller->tree());
    EXPECT_TRUE(controller->issues().empty());
    EXPECT_EQ(controller->treeRevision(), 0);
    EXPECT_FALSE(controller->persistenceWarning());
    EXPECT_EQ(controller->interruptedSessionsRecovered(), 0);
    EXPECT_FALSE(controller->isRescanning());
    EXPECT_FALSE(controller->currentRun());
    EXPECT_FALSE(controller->isPolling());
    // Compares pointers: the controller hands out the shared store itself, not a copy.
    EXPECT_EQ(controller->repository(), repository);
}

TEST_F(ScanControllerTest, AScanAdoptsItsTreeAtOnceAndFinishesWithTheResults) {
    QSignalSpy results(controller.get(), &ScanController::resultsChanged);
    const auto future = startHeldScan();
    EXPECT_TRUE(controller->phase().isScanning());
    ASSERT_TRUE(controller->currentRun());
    EXPECT_TRUE(controller->isPolling());
    // The same object on both sides, so what the run adds to its tree shows in the controller
    // without a second adoption.
    EXPECT_EQ(controller->tree(), controller->currentRun()->tree());
    ASSERT_TRUE(controller->session());
    EXPECT_EQ(controller->session()->state, ScanSessionState::inProgress);
    // A full scan sends this signal twice: here for the adopted tree, and again when the results
    // are final.
    EXPECT_EQ(results.count(), 1);
    EXPECT_EQ(announcer->messages(), QStringList{"Scanning home"});

    enumerator->gate->open();
    testing::waitFor(future);
    EXPECT_EQ(controller->phase(), ScanPhase::finished());
    EXPECT_FALSE(controller->currentRun());
    EXPECT_FALSE(controller->isPolling());
    EXPECT_EQ(results.count(), 2);
    ASSERT_TRUE(controller->session());
    const auto& session = *controller->session();
    EXPECT_EQ(session.state, ScanSessionState::completed);
    EXPECT_EQ(session.summary.fileCount, 4);
    // The store holds the finished session exactly as shown, not the one in progress that was
    // saved at the start.
    EXPECT_EQ(repository->loadSession(session.id), session);
    ASSERT_TRUE(controller->progress());
    EXPECT_EQ(controller->progress()->filesDiscovered, 4);
    // There was no earlier scan to estimate from, yet a finished scan counts as whole.
    EXPECT_EQ(controller->progress()->estimatedFraction, 1.0);
    EXPECT_EQ(controller->tree()->summary(0, {}).allocatedBytes, session.summary.allocatedBytes);
    // One scan asks once for the ten newest sessions, to find its baseline, and prunes once,
    // keeping the nodes of the latest three.
    EXPECT_EQ(repository->recentLimits(), std::vector<std::size_t>{10});
    EXPECT_EQ(repository->prunes(), std::vector<std::size_t>{3});
    EXPECT_EQ(announcer->messages(),
              (QStringList{"Scanning home",
                           QString::fromStdString("Scan complete. " +
                                                  ByteFormatting::format(session.summary.allocatedBytes) +
                                                  " analyzed.")}));
}

TEST_F(ScanControllerTest, StartingSetsAFreshProgressAtTheRootAndClearsTheWarning) {
    repository->failSaveNodes = true;
    scanHome();
    ASSERT_EQ(controller->persistenceWarning(), QString::fromStdString(diskFull));
    repository->failSaveNodes = false;
    // The first scan left its gate open; a closed one keeps the second scan from finishing before
    // its start is examined.
    enumerator->gate = std::make_shared<Gate>();

    // The trailing slash must be gone from the progress, whose path is compared with the plain
    // root below.
    const auto future = controller->startScan(scopeOf(home() + "/"));
    ScanProgress fresh;
    fresh.currentPath = home();
    // Nothing is waited for in between, so this is the value startScan itself set, not a later
    // poll.
    EXPECT_EQ(controller->progress(), fresh);
    EXPECT_FALSE(controller->persistenceWarning());
    enumerator->gate->open();
    testing::waitFor(future);
    // Still clear at the end, since this time the nodes could be stored.
    EXPECT_FALSE(controller->persistenceWarning());
}

TEST_F(ScanControllerTest, AScanThatCouldNotStoreItsNodesFinishesWithAWarning) {
    repository->failSaveNodes = true;
    scanHome();
    EXPECT_EQ(controller->persistenceWarning(), QString::fromStdString(diskFull));
    ASSERT_TRUE(controller->session());
    // Failing to store the nodes costs the saved copy, not the scan: the session still counts as
    // completed.
    EXPECT_EQ(controller->session()->state, ScanSessionState::completed);
    // The start and the completion; the warning itself is not announced.
    EXPECT_EQ(announcer->messages().size(), 2);
}

TEST_F(ScanControllerTest, AnEmptyScanAnnouncesZeroAsAWord) {
    // A folder holds blocks of its own, which count as du counts them, except on tmpfs.
    std::error_code error;
    if (!std::filesystem::is_directory("/dev/shm", error))
        GTEST_SKIP() << "no /dev/shm, where a folder holds no blocks";
    FixtureBuilder memory("EmptyScan", "/dev/shm");
    enumerator->gate->open();
    testing::waitFor(controller->startScan(scopeOf(memory.root().string())));
    ASSERT_TRUE(controller->session());
    // Confirms that the folder really holds no blocks here before the wording for zero is judged.
    ASSERT_EQ(controller->session()->summary.allocatedBytes, 0);
    EXPECT_EQ(announcer->messages().back(), "Scan complete. 0 bytes analyzed.");
}

TEST_F(ScanControllerTest, StartsAndRescansAreIgnoredWhileAScanRuns) {
    const auto future = startHeldScan();
    const auto run = controller->currentRun();
    const auto revision = controller->treeRevision();
    QSignalSpy phase(controller.get(), &ScanController::phaseChanged);

    // Asks for another root on purpose: had this start been accepted, the root checked at the end
    // would be the inner folder.
    const auto again = controller->startScan(scopeOf(fixture.path("home/gate/sub")));
    const auto rescan = controller->rescanFolder(NodeID::root);
    // An ignored call returns a future that is already finished, so a caller waiting on it does
    // not hang.
    EXPECT_TRUE(again.isFinished());
    EXPECT_TRUE(rescan.isFinished());
    EXPECT_EQ(controller->currentRun(), run);
    EXPECT_FALSE(controller->isRescanning());
    EXPECT_EQ(controller->treeRevision(), revision);
    EXPECT_EQ(phase.count(), 0);
    EXPECT_EQ(announcer->messages(), QStringList{"Scanning home"});

    enumerator->gate->open();
    testing::waitFor(future);
    EXPECT_EQ(controller->session()->scope.rootURL, home());
}

TEST_F(ScanControllerTest, ACancelledScanKeepsItsPartialTree) {
    const auto future = startHeldScan();
    // Cancelled while the scan is held, and the gate opened afterwards. In the other order the
    // scan could run to its end before the cancel arrived.
    controller->currentRun()->cancel();
    enumerator->gate->open();
    testing::waitFor(future);

    EXPECT_EQ(controller->phase(), ScanPhase::finished());
    ASSERT_TRUE(controller->session());
    EXPECT_EQ(controller->session()->state, ScanSessionState::cancelled);
    ASSERT_TRUE(controller->tree());
    EXPECT_TRUE(controller->tree()->nodeIDForPath(fixture.path("home/a.bin")));
    // Behind the gate and so not listed before the cancel, while a.bin at the top was already in
    // the tree.
    EXPECT_FALSE(controller->tree()->nodeIDForPath(fixture.path("home/gate/sub/d.bin")));
    // The root is marked partial, so its totals do not pass for the whole folder.
    EXPECT_EQ(controller->tree()->rootState(), ScanState::partial);
    EXPECT_EQ(announcer->messages(),
              (QStringList{"Scanning home", "Scan cancelled. Partial results are shown."}));
}

TEST_F(ScanControllerTest, AFailedStartKeepsThePreviousResultsUntilDismissed) {
    scanHome();
    // The session, tree and issues of the good scan, which must survive the refusals below.
    const auto session = controller->session();
    const auto tree = controller->tree();
    const auto issues = controller->issues();
    fixture.symbolicLink("link", home());
    struct Case {
        std::string root;
        bool failingStore;
        QString message;
    };
    const Case cases[] = {
        {fixture.path("missing"), false, quoted("missing") + " could not be found or read: no such folder."},
        {fixture.path("home/a.bin"), false, quoted("home/a.bin") + " is not a folder."},
        {fixture.path("link"), false,
         quoted("link") + " is a symbolic link. Choose the folder it points to instead; Sorvik never "
                          "follows links."},
        {home(), true, QString::fromStdString(diskFull)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root);
        // The first three roots are refused for what they are on disk. The last is a proper
        // folder, so there the failure comes from the store.
        repository->failSaveSession = c.failingStore;
        // The announcer collects messages across the cases; the count lets each case look at its
        // own.
        const auto before = announcer->messages().size();
        testing::waitFor(controller->startScan(scopeOf(c.root)));

        EXPECT_EQ(controller->phase(), ScanPhase::failed(c.message));
        // The start is announced before the refusal is known, so a failed start gives two
        // messages.
        EXPECT_EQ(
            announcer->messages().mid(before),
            (QStringList{"Scanning " + QString::fromStdString(scopeOf(c.root).displayName), c.message}));
        EXPECT_FALSE(controller->currentRun());
        EXPECT_EQ(controller->session(), session);
        EXPECT_EQ(controller->tree(), tree);
        EXPECT_EQ(controller->issues(), issues);
        // Progress is the exception to what is kept: it stays as the failed start set it, at the
        // refused root.
        ScanProgress fresh;
        fresh.currentPath = c.root;
        EXPECT_EQ(controller->progress(), fresh);

        // Dismissing the failure banner.
        controller->setPhase(controller->tree() ? ScanPhase::finished() : ScanPhase::idle());
        EXPECT_EQ(controller->phase(), ScanPhase::finished());
    }
}

TEST_F(ScanControllerTest, AFailedFirstStartLeavesNothingToShow) {
    testing::waitFor(controller->startScan(scopeOf(fixture.path("missing"))));
    EXPECT_EQ(controller->phase().kind(), ScanPhase::Kind::failed);
    EXPECT_FALSE(controller->tree());
    EXPECT_FALSE(controller->session());
    // No tree was adopted, so the revision has not moved from zero.
    EXPECT_EQ(controller->treeRevision(), 0);
}

TEST_F(ScanControllerTest, TheEstimateFollowsTheNewestCompletedScanOfTheSameRoot) {
    using enum ScanSessionState;
    struct Case {
        const char* name;
        std::vector<ScanSession> stored; // oldest first
        std::optional<double> fraction;  // with 2 of the 4 files found
    };
    const auto root = home();
    auto upper = root;
    upper.back() = 'E'; // ".../homE"
    // The matching scan started at 1 and ten scans of another root at 2 to 11. That makes it the
    // eleventh newest, just outside the ten the controller asks for.
    std::vector<ScanSession> crowded{storedSession(root, completed, 4, 1)};
    for (int i = 0; i < 10; ++i)
        crowded.push_back(storedSession("/elsewhere", completed, 4, 2 + i));
    // The estimate is the files found over the files of the baseline. In the third case that is 2
    // / 4 = 0.5; the older completed scan would give 2 / 8 = 0.25 and the interrupted one 2 / 100.
    // A baseline of zero files cannot be divided by and gives no estimate.
    const Case cases[] = {
        {"first scan", {}, std::nullopt},
        {"only a cancelled scan", {storedSession(root, cancelled, 4, 1)}, std::nullopt},
        {"the newest completed",
         {storedSession(root, completed, 8, 1), storedSession(root, completed, 4, 2),
          storedSession(root, interrupted, 100, 3)},
         0.5},
        {"another letter case", {storedSession(upper, completed, 4, 1)}, std::nullopt},
        {"beyond the ten newest", crowded, std::nullopt},
        {"a baseline without files", {storedSession(root, completed, 0, 1)}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty store, or the scan finished in the round before would become a
        // baseline, and a closed gate. make comes last, as it binds the controller to both.
        repository = std::make_shared<ScriptedRepository>();
        enumerator = std::make_shared<GatedEnumerator>();
        controller = make();
        for (const auto& session : c.stored)
            repository->saveSession(session);

        const auto future = startHeldScan();
        EXPECT_EQ(controller->progress()->estimatedFraction, c.fraction);
        enumerator->gate->open();
        testing::waitFor(future);
    }
}

TEST_F(ScanControllerTest, ABaselineThatCannotBeReadOnlyCostsTheEstimate) {
    repository->failRecent = true;
    const auto future = startHeldScan();
    EXPECT_FALSE(controller->progress()->estimatedFraction);
    enumerator->gate->open();
    testing::waitFor(future);
    EXPECT_EQ(controller->phase(), ScanPhase::finished());
    // Losing the estimate costs none of the results, so it is not worth a warning.
    EXPECT_FALSE(controller->persistenceWarning());
}

TEST_F(ScanControllerTest, APruneThatFailsLeavesTheResultsStanding) {
    repository->failPrune = true;
    scanHome();
    EXPECT_EQ(controller->session()->state, ScanSessionState::completed);
    // The prune trims stored nodes of earlier scans, so its failure is not reported as a loss of
    // this one.
    EXPECT_FALSE(controller->persistenceWarning());
}

TEST_F(ScanControllerTest, ProgressIsPolledWhileTheScanRuns) {
    QSignalSpy revisions(controller.get(), &ScanController::treeRevisionChanged);
    const auto future = startHeldScan();
    // The adoption of the tree, then its first change published at once by the poller.
    EXPECT_TRUE(eventually([&] { return revisions.count() >= 2; }));
    // The 5000 bytes of a.bin and the 3000 of b.bin; what lies behind the gate is not counted yet.
    EXPECT_EQ(controller->progress()->logicalBytes, 8000);
    enumerator->gate->open();
    testing::waitFor(future);
}

TEST_F(ScanControllerTest, ARescanListsTheFolderAgainWithinTheSession) {
    scanHome();
    const auto session = *controller->session();
    const auto tree = controller->tree();
    // Written after the first scan, so it can enter the tree just by listing the folder again.
    fixture.file("home/gate/sub/new.bin", 4000);
    enumerator->gate = std::make_shared<Gate>();
    // The rescan starts below the first gate folder, so it needs one of its own inside the
    // reopened folder to be held at.
    fixture.directory("home/gate/sub/gate");
    QSignalSpy rescanning(controller.get(), &ScanController::isRescanningChanged);
    QSignalSpy results(controller.get(), &ScanController::resultsChanged);
    const auto revision = controller->treeRevision();

    const auto future = controller->rescanFolder(idOf("home/gate/sub"));
    // Not reset: polled at once from the tree, which holds all but the reopened folder's files.
    EXPECT_EQ(controller->progress()->filesDiscovered, 3);
    EXPECT_TRUE(controller->isRescanning());
    EXPECT_TRUE(controller->phase().isScanning());
    EXPECT_TRUE(controller->currentRun());
    // Both messages belong to the first scan: the start of a rescan is not announced, though its
    // end is.
    EXPECT_EQ(announcer->messages().size(), 2);
    // A rescan adopts no new tree, so unlike a first scan it sends this signal just once, at the
    // end.
    EXPECT_EQ(results.count(), 0);
    ASSERT_TRUE(eventually([&] { return enumerator->gate->reached(); }));
    // The folder is refilled in place. Views keep their tree and learn of the change through the
    // revision.
    EXPECT_EQ(controller->tree(), tree);
    enumerator->gate->open();
    testing::waitFor(future);

    EXPECT_FALSE(controller->isRescanning());
    // Once on and once off.
    EXPECT_EQ(rescanning.count(), 2);
    EXPECT_EQ(controller->phase(), ScanPhase::finished());
    EXPECT_EQ(controller->tree(), tree);
    EXPECT_GT(controller->treeRevision(), revision);
    EXPECT_EQ(results.count(), 1);
    EXPECT_TRUE(controller->tree()->nodeIDForPath(fixture.path("home/gate/sub/new.bin")));
    ASSERT_TRUE(controller->session());
    EXPECT_EQ(controller->session()->id, session.id);
    // The four files of the fixture and new.bin. The summary covers the whole root, not just the
    // rescanned folder.
    EXPECT_EQ(controller->session()->summary.fileCount, 5);
    EXPECT_EQ(controller->progress()->estimatedFraction, 1.0);
    EXPECT_EQ(announcer->messages().size(), 3);
    EXPECT_TRUE(announcer->messages().back().startsWith("Scan complete."));
    // The prune of the first scan: the rescan stays within its session and adds no scan to trim
    // for.
    EXPECT_EQ(repository->prunes().size(), 1u);
}

TEST_F(ScanControllerTest, ARescanKeepsTheWarningUntilItFinishes) {
    repository->failSaveNodes = true;
    scanHome();
    // The store works again before the rescan starts, so its end can clear the warning of the
    // first scan.
    repository->failSaveNodes = false;
    enumerator->gate = std::make_shared<Gate>();
    fixture.directory("home/gate/sub/gate");
    QSignalSpy revisions(controller.get(), &ScanController::treeRevisionChanged);

    const auto future = controller->rescanFolder(idOf("home/gate/sub"));
    // The nodes of the first scan are still not stored at this point, so the warning stands,
    // whereas a new scan clears it at the start.
    EXPECT_EQ(controller->persistenceWarning(), QString::fromStdString(diskFull));
    // The tree stays the same object: only the first poll publishes the reopened folder.
    EXPECT_EQ(revisions.count(), 1);
    enumerator->gate->open();
    testing::waitFor(future);
    EXPECT_FALSE(controller->persistenceWarning());
}

TEST_F(ScanControllerTest, ARescanNeedsATreeAndASession) {
    const auto future = controller->rescanFolder(NodeID::root);
    // With no tree there is no folder the id could name, so the call is ignored and the phase
    // stays idle instead of failing.
    EXPECT_TRUE(future.isFinished());
    EXPECT_EQ(controller->phase(), ScanPhase::idle());
    EXPECT_FALSE(controller->currentRun());
}

TEST_F(ScanControllerTest, ARescanThatCannotStartFailsWithoutAnAnnouncement) {
    scanHome();
    const auto session = controller->session();
    const auto progress = controller->progress();
    // Looked up before the folder is deleted; the tree keeps the node, because deleting on disk
    // does not change it.
    const auto sub = idOf("home/gate/sub");
    std::filesystem::remove_all(fixture.path("home/gate/sub"));
    struct Case {
        NodeID id;
        QString message;
    };
    // The first id names a folder that is gone from disk, the second a file. The disk gives the
    // first refusal its reason; the second gets the general one.
    const Case cases[] = {
        {sub, quoted("home/gate/sub") + " could not be found or read: no such folder."},
        {idOf("home/a.bin"),
         "This folder cannot be rescanned right now. Wait for the current scan to finish."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        const auto future = controller->rescanFolder(c.id);
        // The refusal is known on return: the phase is checked without running the event loop.
        EXPECT_TRUE(future.isFinished());
        EXPECT_EQ(controller->phase(), ScanPhase::failed(c.message));
        EXPECT_FALSE(controller->isRescanning());
        EXPECT_FALSE(controller->currentRun());
        EXPECT_EQ(controller->session(), session);
        // Unlike a refused new scan, a refused rescan leaves the progress of the last one in
        // place.
        EXPECT_EQ(controller->progress(), progress);
        EXPECT_EQ(announcer->messages().size(), 2);
    }
    // From a failure a rescan may start again.
    testing::waitFor(controller->rescanFolder(idOf("home/gate")));
    EXPECT_EQ(controller->phase(), ScanPhase::finished());
}

TEST_F(ScanControllerTest, RemovedPathsLeaveTheTreeAndTheStoredSession) {
    scanHome();
    const auto before = controller->session()->summary;
    QSignalSpy results(controller.get(), &ScanController::resultsChanged);
    const auto revision = controller->treeRevision();
    const auto messages = announcer->messages();

    // One file, one folder, one path outside the tree and the same folder again: strangers and
    // repeats must be harmless.
    testing::waitFor(controller->removePaths({fixture.path("home/a.bin"), fixture.path("home/gate/sub"),
                                              fixture.path("elsewhere/x"), fixture.path("home/gate/sub")}));

    EXPECT_FALSE(controller->tree()->nodeIDForPath(fixture.path("home/a.bin")));
    EXPECT_FALSE(controller->tree()->nodeIDForPath(fixture.path("home/gate/sub/d.bin")));
    const auto& summary = controller->session()->summary;
    // a.bin and d.bin, the one file in the removed folder. Naming that folder twice does not
    // subtract it twice.
    EXPECT_EQ(summary.fileCount, before.fileCount - 2);
    EXPECT_EQ(summary.allocatedBytes, controller->tree()->summary(0, {}).allocatedBytes);
    EXPECT_LT(summary.allocatedBytes, before.allocatedBytes);
    // Four paths but one step: the revision rises once for the call, not for each path.
    EXPECT_EQ(controller->treeRevision(), revision + 1);
    EXPECT_EQ(results.count(), 0);
    EXPECT_EQ(announcer->messages(), messages);
    EXPECT_EQ(repository->loadSession(controller->session()->id), controller->session());
    // The stored nodes are brought into line too, so the removed files do not return with a
    // restore.
    EXPECT_EQ(repository->loadNodes(controller->session()->id), controller->tree()->allPersistedNodes());
}

TEST_F(ScanControllerTest, RemovalKeepsTheIssueCounts) {
    // Excluding a folder inside the root records one issue of the kind excluded, which gives the
    // removal something to keep.
    scanHome({fixture.path("home/gate/sub")});
    const auto session = *controller->session();
    const auto counts = session.summary.issueCounts;
    ASSERT_EQ(counts, (std::map<std::string, std::int64_t>{{"excluded", 1}}));
    const auto issueCount = session.summary.issueCount;
    // The removed file has no issue of its own. The summary is refreshed for the smaller tree,
    // while the issue counts, the id, the state and the finish time carry over.
    testing::waitFor(controller->removePaths({fixture.path("home/b.bin")}));
    EXPECT_EQ(controller->session()->summary.issueCount, issueCount);
    EXPECT_EQ(controller->session()->summary.issueCounts, counts);
    EXPECT_EQ(controller->session()->id, session.id);
    EXPECT_EQ(controller->session()->state, session.state);
    EXPECT_EQ(controller->session()->finishedAt, session.finishedAt);
}

TEST_F(ScanControllerTest, ARemovalWhoseNodesCannotBeSavedStillStoresTheSession) {
    scanHome();
    // Set after the scan, so that just the writes of the removal meet the failure.
    repository->failSaveNodes = true;
    const auto updates = repository->updates();
    testing::waitFor(controller->removePaths({fixture.path("home/a.bin")}));
    // The session is written even though its nodes were refused, so the stored summary matches
    // what is shown.
    EXPECT_EQ(repository->updates(), updates + 1);
    EXPECT_EQ(repository->loadSession(controller->session()->id), controller->session());
    EXPECT_FALSE(controller->tree()->nodeIDForPath(fixture.path("home/a.bin")));
    EXPECT_FALSE(controller->persistenceWarning());
}

TEST_F(ScanControllerTest, RemovalWithoutATreeDoesNothing) {
    QSignalSpy revisions(controller.get(), &ScanController::treeRevisionChanged);
    const auto future = controller->removePaths({home()});
    // Nothing to remove from: the future is finished on return, no revision is raised and nothing
    // is written.
    EXPECT_TRUE(future.isFinished());
    EXPECT_EQ(revisions.count(), 0);
    EXPECT_EQ(repository->updates(), 0);
}

TEST_F(ScanControllerTest, RemovingPathsOutsideTheTreeStillRaisesTheRevision) {
    scanHome();
    const auto revision = controller->treeRevision();
    const auto summary = controller->session()->summary;
    // The second path lies above the scanned root. It must not be taken as covering the whole
    // tree, so the summary stays as it was.
    testing::waitFor(controller->removePaths({fixture.path("elsewhere"), "/"}));
    EXPECT_EQ(controller->treeRevision(), revision + 1);
    EXPECT_EQ(controller->session()->summary, summary);
}

TEST_F(ScanControllerTest, RestoresTheNewestStoredScanAsStored) {
    scanHome();
    const auto session = *controller->session();
    const auto nodes = controller->tree()->nodeCount();
    // The scanned folders are deleted, so the tree below can come from nowhere but the store.
    fixture.remove();

    controller = make();
    QSignalSpy results(controller.get(), &ScanController::resultsChanged);
    testing::waitFor(controller->restoreLastSession());
    EXPECT_EQ(controller->phase(), ScanPhase::finished());
    EXPECT_EQ(controller->session(), session);
    ASSERT_TRUE(controller->tree());
    EXPECT_EQ(controller->tree()->nodeCount(), nodes);
    // A new controller counts from zero, and adopting the restored tree is its first step.
    EXPECT_EQ(controller->treeRevision(), 1);
    EXPECT_EQ(results.count(), 1);
    // No scan has run in this controller, so there is no progress to show.
    EXPECT_FALSE(controller->progress());
    EXPECT_EQ(controller->interruptedSessionsRecovered(), 0);
    // Both are from the scan before the restart, as the announcer is shared; a restore is silent.
    EXPECT_EQ(announcer->messages().size(), 2);
}

TEST_F(ScanControllerTest, AScanLeftRunningIsRestoredAsInterrupted) {
    const auto future = startHeldScan();
    const auto id = controller->session()->id;
    // The application quits: nothing is finished or cancelled.
    repository->saveNodes(controller->tree()->allPersistedNodes(), id);
    // Built over the same store, where the session is still in progress, as after an application
    // that ended in the middle of a scan.
    controller = make();
    testing::waitFor(controller->restoreLastSession());

    EXPECT_EQ(controller->interruptedSessionsRecovered(), 1);
    ASSERT_TRUE(controller->session());
    EXPECT_EQ(controller->session()->id, id);
    EXPECT_EQ(controller->session()->state, ScanSessionState::interrupted);
    EXPECT_EQ(controller->phase(), ScanPhase::finished());
    // The first scan is still held. It is let through and waited for, so that it has ended before
    // the fixture goes.
    enumerator->gate->open();
    testing::waitFor(future);
}

TEST_F(ScanControllerTest, ALaunchWithNothingToRestoreOnlyCountsTheInterruptedSessions) {
    // A session in progress whose nodes were never stored.
    repository->saveSession(storedSession(home(), ScanSessionState::inProgress, 0, 1));
    QSignalSpy results(controller.get(), &ScanController::resultsChanged);
    testing::waitFor(controller->restoreLastSession());
    EXPECT_EQ(controller->interruptedSessionsRecovered(), 1);
    // A session without stored nodes has no tree to show, so it is counted and the controller
    // stays idle.
    EXPECT_EQ(controller->phase(), ScanPhase::idle());
    EXPECT_FALSE(controller->tree());
    EXPECT_FALSE(controller->persistenceWarning());
    EXPECT_EQ(results.count(), 0);

    controller = make();
    testing::waitFor(controller->restoreLastSession());
    // The first launch stored the session as interrupted, so the second no longer finds it in
    // progress and does not count it again.
    EXPECT_EQ(controller->interruptedSessionsRecovered(), 0);
}

TEST_F(ScanControllerTest, ARestoreThatFailsShowsAWarningAndStaysIdle) {
    // Pointers to the flags, so one body covers both store calls a restore depends on: marking the
    // unfinished sessions and reading the recent ones.
    for (const auto failure : {&ScriptedRepository::failMarking, &ScriptedRepository::failRecent}) {
        repository = std::make_shared<ScriptedRepository>();
        (*repository).*failure = true;
        controller = make();
        testing::waitFor(controller->restoreLastSession());
        EXPECT_EQ(controller->persistenceWarning(), QString::fromStdString(diskFull));
        EXPECT_EQ(controller->phase(), ScanPhase::idle());
        // Restored again from a database that now reads, as after a damaged one was moved aside.
        (*repository).*failure = false;
        testing::waitFor(controller->restoreLastSession());
        EXPECT_FALSE(controller->persistenceWarning());
    }
}

TEST_F(ScanControllerTest, ARestoreIsDroppedOnceAScanHasStarted) {
    scanHome();
    controller = make();
    // Holds the restore while it loads nodes, after it has picked its session, which leaves room
    // for a scan to start in between.
    repository->loadNodesGate = std::make_shared<Gate>();
    const auto restore = controller->restoreLastSession();
    ASSERT_TRUE(eventually([&] { return repository->loadNodesGate->reached(); }));

    // scanHome left its gate open. With a closed one the new scan is still running when the
    // restore comes to its end.
    enumerator->gate = std::make_shared<Gate>();
    const auto scan = startHeldScan();
    const auto session = controller->session();
    const auto tree = controller->tree();
    repository->loadNodesGate->open();
    testing::waitFor(restore);
    EXPECT_TRUE(controller->phase().isScanning());
    // The restore's result arrives late and is thrown away; taking it would replace the tree the
    // running scan is filling.
    EXPECT_EQ(controller->session(), session);
    EXPECT_EQ(controller->tree(), tree);

    enumerator->gate->open();
    testing::waitFor(scan);
    EXPECT_EQ(controller->session()->id, session->id);
}

// Points the XDG folders into a fixture for the life of the value, so that the live composition
// keeps its database there.
class ScopedXdgFolders {
public:
    explicit ScopedXdgFolders(const FixtureBuilder& fixture) {
        for (const auto* name : names) {
            // A variable that was not set gets no entry, which is how the destructor tells it from
            // one that was set but empty.
            if (const char* value = std::getenv(name))
                saved_[name] = value;
            ::setenv(name, fixture.path(name).c_str(), 1);
        }
    }
    ~ScopedXdgFolders() {
        for (const auto* name : names) {
            if (const auto found = saved_.find(name); found != saved_.end())
                ::setenv(name, found->second.c_str(), 1);
            else
                ::unsetenv(name);
        }
    }
    // A copy would put the old values back on its own destruction, while the original still needs
    // the new ones.
    ScopedXdgFolders(const ScopedXdgFolders&) = delete;
    ScopedXdgFolders& operator=(const ScopedXdgFolders&) = delete;

private:
    static constexpr const char* names[] = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS"};
    std::map<std::string, std::string> saved_;
};

TEST(ScanControllerLive, ScansIntoTheDatabaseAndRestoresTheScanAfterARestart) {
    FixtureBuilder fixture("ScanControllerLive");
    // Has to exist before the live composition looks up its folders. Declared after the fixture,
    // it is destroyed first, so the variables are put back before the folders go.
    const ScopedXdgFolders folders(fixture);
    const auto home = SampleHome::build(fixture, Date::now()).home().string();
    const auto announcer = std::make_shared<RecordingAnnouncer>();
    // Both are copied out of the inner scope, whose end destroys the controller and then the
    // environment, as a quit would.
    std::optional<ScanSession> scanned;
    std::vector<PersistedNode> rows;
    {
        const auto environment = AppEnvironment::live(LaunchOptions{}, ReleaseConfiguration{});
        // Needs the real database: a composition that came up without one could not show that a
        // scan survives a restart.
        ASSERT_TRUE(environment->sqliteStore) << environment->storageWarning.value_or("");
        ScanController controller(*environment, announcer);
        testing::waitFor(controller.startScan(scopeOf(home)));
        ASSERT_EQ(controller.phase(), ScanPhase::finished());
        EXPECT_FALSE(controller.persistenceWarning());
        scanned = controller.session();
        rows = controller.tree()->allPersistedNodes();
    }
    ASSERT_TRUE(scanned);
    EXPECT_EQ(scanned->state, ScanSessionState::completed);
    EXPECT_GT(scanned->summary.fileCount, 20);

    const auto environment = AppEnvironment::live(LaunchOptions{}, ReleaseConfiguration{});
    ScanController controller(*environment, announcer);
    testing::waitFor(controller.restoreLastSession());
    EXPECT_EQ(controller.phase(), ScanPhase::finished());
    // The scan had finished before the restart, so nothing is left to mark as interrupted.
    EXPECT_EQ(controller.interruptedSessionsRecovered(), 0);
    EXPECT_EQ(controller.session(), scanned);
    ASSERT_TRUE(controller.tree());
    // Compares the full list of nodes, so a value lost or a row reordered on the way through the
    // database would show.
    EXPECT_EQ(controller.tree()->allPersistedNodes(), rows);
}

} // namespace
} // namespace sorvik
