// One owner of the journal, the Trash and the store at a time: the application quitting while a
// cleanup runs, as main quits it (the event loop ends, then the application and its environment
// go in their order), lets go of the instance lock only once nothing of the run can move a file,
// and leaves the run as a kill would for the next start; a start that could not take the lock
// settles nothing another instance may own.
#include "FuturesForTests.hpp"
#include "LaunchedApp.hpp"
#include "Sorvik/Services/InstanceLock.hpp"
#include "SorvikCore/StoredFile.hpp"
#include "SorvikPersistence/SQLiteStore.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/IcuDefaults.hpp"
#include "SorvikTestSupport/ScopedEnvironment.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <thread>

namespace sorvik {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Status = CleanupEntryStatus;
using testing::eventually;

// The names in each place an item can be.
struct Places {
    std::set<std::string> original;
    std::set<std::string> trashed;
    std::set<std::string> infos;

    bool operator==(const Places&) const = default;
    friend void PrintTo(const Places& places, std::ostream* out) {
        *out << places.original.size() << " in place, " << places.trashed.size() << " in the Trash, "
             << places.infos.size() << " infos";
    }
};

std::set<std::string> names(const std::string& folder) {
    std::set<std::string> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        found.insert(entry.path().filename().string());
    return found;
}

struct InstanceOwnershipTest : ::testing::Test {
    IcuDefaults icu{"en_US", "UTC"};
    // The fixture is the launched application's home, so that its items are the user's own.
    FixtureBuilder fixture{"InstanceOwnership"};
    ScopedEnvironment variables;

    InstanceOwnershipTest() {
        variables.set("HOME", fixture.root().string());
        for (const auto* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            variables.set(name, fixture.path(name));
        variables.set("APP_SANDBOX_CONTAINER_ID", std::nullopt);
    }

    std::string items() const { return fixture.path("disk/items"); }
    std::string trash() const { return fixture.path("XDG_DATA_HOME/Trash"); }

    Places places() const {
        Places found{names(items()), names(trash() + "/files"), {}};
        for (auto info : names(trash() + "/info"))
            found.infos.insert(info.substr(0, info.size() - std::string_view(".trashinfo").size()));
        return found;
    }
};

TEST_F(InstanceOwnershipTest, AQuitDuringACleanupLetsGoOfTheLockOnlyOnceNothingOfTheRunCanMove) {
    constexpr int count = 300;
    for (int index = 0; index < count; ++index)
        fixture.file("disk/items/old-" + std::to_string(index) + ".bak", std::string(100, 'x'));
    auto panel = std::make_shared<ScriptedFolderPanel>();
    auto app = testing::launchedApp(panel);
    testing::waitFor(app->model().start());
    // Every item its own node, none in a group of small files.
    app->model().settings().update([](UserSettings& settings) { settings.retentionThreshold = 0; });
    ASSERT_NO_FATAL_FAILURE(testing::scanChosenFolder(*app, *panel, fixture.path("disk")));

    auto& cleanup = app->model().cleanup();
    const auto& tree = *app->model().scan().tree();
    for (const auto& name : names(items()))
        app->model().addNodeToReview(*tree.nodeIDForPath(items() + "/" + name));
    std::set<std::string> everything;
    for (const auto& request : cleanup.requests())
        everything.insert(request.id());
    cleanup.setConfirmedHighRiskIDs(everything);
    ASSERT_EQ(cleanup.requests().size(), std::size_t(count));
    ASSERT_EQ(cleanup.plan()->items.size(), std::size_t(count));
    cleanup.setConfirmed(true);
    cleanup.execute();
    ASSERT_TRUE(eventually([&] {
        const auto& progress = cleanup.executionProgress();
        return progress && progress->completed >= 1;
    }));

    // The lock is watched from another thread while the application goes: what the Trash and the
    // items' folder hold at the moment it becomes free is what they hold for good.
    const auto lockPath = InstanceLock::defaultPath();
    std::optional<InstanceLock> lock;
    Places whenFree;
    std::jthread watcher([&] {
        while (!(lock = InstanceLock::acquire(lockPath)))
            std::this_thread::sleep_for(1ms);
        whenFree = places();
    });
    app.reset();
    watcher.join();
    // Long enough for a run that went on without its window to move several more items.
    std::this_thread::sleep_for(500ms);
    const auto settled = places();
    EXPECT_EQ(settled, whenFree) << "an item moved after the lock was free";
    ASSERT_FALSE(settled.original.empty()) << "the run ended before the quit, so the quit was not tested";
    ASSERT_FALSE(settled.trashed.empty());

    // Every item is in its place or in the Trash with its ".trashinfo", and the journal agrees; the
    // run is left running, as a kill leaves it.
    EXPECT_EQ(settled.trashed, settled.infos);
    for (const auto& name : settled.trashed)
        EXPECT_FALSE(settled.original.contains(name)) << name;
    EXPECT_EQ(settled.original.size() + settled.trashed.size(), std::size_t(count));
    {
        SQLiteStore store(SQLiteStore::defaultDatabasePath());
        const auto operations = store.recentOperations(10);
        ASSERT_EQ(operations.size(), 1u);
        EXPECT_EQ(operations[0].state, CleanupOperationState::running);
        std::set<std::string> journaled;
        for (const auto& entry : store.entriesForOperation(operations[0].id)) {
            EXPECT_EQ(entry.status, Status::movedToTrash) << entry.originalPath;
            journaled.insert(fs::path(entry.originalPath).filename().string());
        }
        EXPECT_EQ(journaled, settled.trashed);
    }

    // The next start settles the run with what it moved.
    lock.reset();
    app = testing::launchedApp(panel);
    testing::waitFor(app->model().start());
    ASSERT_TRUE(app->model().cleanup().recovery());
    EXPECT_EQ(app->model().cleanup().recovery()->interruptedOperations, 1u);
    EXPECT_TRUE(app->model().cleanup().recovery()->notMoved.empty());
    const auto& operation = app->model().cleanup().operations().front();
    EXPECT_EQ(operation.state, CleanupOperationState::interrupted);
    EXPECT_EQ(operation.itemCount, count);
}

// The lock file cannot be used (a folder in its place), so another instance may be live: its
// running cleanup, the entry it is about to move and that entry's place in the Trash are its own.
TEST_F(InstanceOwnershipTest, AStartWithoutTheLockSettlesAndMarksNothing) {
    const auto item = fixture.file("disk/items/old.bak", "kept").string();
    const CleanupOperation running{
        Uuid::random(), Date{1000}, std::nullopt, CleanupOperationState::running, false, 4096, 0, 1};
    CleanupJournalEntry pending;
    pending.id = Uuid::random();
    pending.operationID = running.id;
    pending.originalPath = item;
    pending.trashPath = trash() + "/files/old.bak";
    pending.allocatedBytes = 4096;
    pending.status = Status::pending;
    {
        StoredFile::preparePrivateFolder(StoredFile::dataFolderPath());
        SQLiteStore store(SQLiteStore::defaultDatabasePath());
        store.saveOperation(running);
        store.saveEntry(pending);
    }
    const auto reservation = fixture.file("XDG_DATA_HOME/Trash/info/old.bak.trashinfo", "[Trash Info]\n");
    fixture.directory("XDG_DATA_HOME/Sorvik/Sorvik.lock");

    auto app = testing::launchedApp();
    testing::waitFor(app->model().start());
    EXPECT_FALSE(app->model().environment().instanceLock);
    EXPECT_FALSE(app->model().environment().sqliteStore);
    EXPECT_FALSE(app->model().cleanup().recovery());
    ASSERT_TRUE(app->model().environment().storageWarning);
    EXPECT_EQ(*app->model().environment().storageWarning,
              "The local scan database could not be opened (Sorvik could not make sure no other copy of it "
              "is using the database: open lock file: Is a directory).");
    app.reset();

    SQLiteStore store(SQLiteStore::defaultDatabasePath());
    EXPECT_EQ(store.recentOperations(1).at(0).state, CleanupOperationState::running);
    EXPECT_EQ(store.entriesForOperation(running.id).at(0).status, Status::pending);
    EXPECT_TRUE(fs::exists(reservation));
}

} // namespace
} // namespace sorvik
