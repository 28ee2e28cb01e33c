/*
 * Runs CleanupCoordinator over files in a fixture folder and compares three things after each
 * step: the report, what the journal was given, and what lies on disk. CleanupCoordinatorTest
 * builds the shared home folder, planner, journal and Trash; PutBackTest, LinkedScanRootTest and
 * RecoveryTest extend it with an item already moved, a linked scan root and hand-written journal
 * rows. Tests force failures through hooks on the journal or the Trash, set before the call they
 * are meant to disturb. LinkToAnotherDiskTest stands apart, because its run happens in a child
 * process.
 */
#include "ChildProcess.hpp"
#include "CleanupTestSupport.hpp"
#include "RecordingJournal.hpp"
#include "SorvikCleanup/CleanupCoordinator.hpp"
#include "SorvikCleanup/FileManagerTrashService.hpp"
#include "SorvikCleanup/LiveCleanupFileSystem.hpp"
#include "SorvikCleanup/SimulatedTrashService.hpp"
#include "SorvikCleanup/TrashInfo.hpp"
#include "SorvikCore/InMemoryCleanupJournalRepository.hpp"
#include "SorvikPersistence/SQLiteStore.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <pthread.h>
#include <sstream>

namespace sorvik {
namespace {

using testing::RecordingJournal;
using testing::request;
using Status = CleanupEntryStatus;
using State = CleanupOperationState;
namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a comparison with expected contents
// fails instead of throwing.
std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Looks at the name itself without following a link, so a dangling link counts as present. Errors
// other than "not found" also count as present, which keeps an unreadable path from passing for a
// removed one.
bool exists(const std::string& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

// Keeps the order of the entries and drops the folders, so one comparison checks both which items
// are in a list and in what order they were handled.
std::vector<std::string> originals(const std::vector<CleanupJournalEntry>& entries) {
    std::vector<std::string> paths;
    for (const auto& entry : entries)
        paths.push_back(fs::path(entry.originalPath).filename().string());
    return paths;
}

// A Trash service that hands every call to another one and lets a test look or interfere first.
class ObservedTrash final : public TrashService {
public:
    explicit ObservedTrash(std::shared_ptr<TrashService> inner) : inner_(std::move(inner)) {}

    // Starts as a function that does nothing because moveToTrash() calls it without a check, and
    // calling an empty std::function throws.
    std::function<void(const std::string&)> beforeMove = [](const std::string&) {};
    // Hides the resulting path from the caller although the inner service has moved the item.
    bool reportNoPath = false;
    int moves = 0;

    // The call is counted and the hook run before the inner service acts. A move that then throws
    // is therefore counted too, and the hook still sees the item at its original path.
    std::optional<std::string> moveToTrash(const ItemLocation& item, const Reserved& reserved) override {
        ++moves;
        beforeMove(item.path());
        auto moved = inner_->moveToTrash(item, reserved);
        return reportNoPath ? std::nullopt : moved;
    }
    void restore(const std::string& trashPath, const std::string& originalPath,
                 const std::optional<FolderIdentity>& originalFolder) override {
        inner_->restore(trashPath, originalPath, originalFolder);
    }
    void releaseReservations(const std::string& originalPath) override {
        inner_->releaseReservations(originalPath);
    }
    std::string trashFolderURL() const override { return inner_->trashFolderURL(); }

private:
    std::shared_ptr<TrashService> inner_;
};

// Where the journal keeps what it is given: every case runs against both stores.
enum class JournalStore { memory, sqlite };

// gtest appends this to the test's name, as in "EmptyPlans/SQLite", so the names must differ
// between parameters and hold nothing but letters, digits and underscores.
std::string storeName(const ::testing::TestParamInfo<JournalStore>& info) {
    return info.param == JournalStore::memory ? "InMemory" : "SQLite";
}

class CleanupCoordinatorTest : public ::testing::TestWithParam<JournalStore> {
protected:
    CleanupCoordinatorTest()
        : fixture_("coordinator"), home_(fixture_.path("home")), data_(fixture_.path("data")),
          dataHome_(data_),
          planner_(ProtectedPathPolicy(home_, {}), std::make_shared<LiveCleanupFileSystem>()),
          journal_(std::make_shared<RecordingJournal>(store())),
          simulated_(std::make_shared<SimulatedTrashService>(fixture_.path("trash"))),
          trash_(std::make_shared<ObservedTrash>(simulated_)) {
        // The five files differ in both pattern and length: a.bin is made with 0 and 100, c.bin
        // with 2 and 120, e.bin with 4 and 140. An item that came back as another one would show.
        const char* names[] = {"a.bin", "b.bin", "c.bin", "d.bin", "e.bin"};
        for (std::size_t i = 0; i < 5; ++i)
            fixture_.patternFile(std::string("home/") + names[i], static_cast<std::uint8_t>(i), 100 + 10 * i);
    }

    std::string path(std::string_view name) const { return home_ + "/" + std::string(name); }
    // Requests for the named items, sized so the plan keeps their order.
    CleanupPlan plan(const std::vector<std::string>& names) const {
        std::vector<CleanupRequestItem> requests;
        // Counts down from 1000, so three names get 1000, 999 and 998. These are the sizes the
        // plan and the report add up, not the lengths on disk: a.bin counts as 1000 bytes here but
        // is made with 100.
        std::int64_t bytes = 1000;
        for (const auto& name : names)
            requests.push_back(request(path(name), home_, {.bytes = bytes--}));
        return planner_.plan(requests, {});
    }
    // Each call gives a new coordinator over the same planner and journal, so a second one can
    // play the next start of the application. Without an argument it works on the observed,
    // simulated Trash, whose move count and hooks the tests use.
    CleanupCoordinator coordinator(std::shared_ptr<TrashService> trash = nullptr) {
        return CleanupCoordinator(planner_, trash ? trash : std::shared_ptr<TrashService>(trash_), journal_);
    }
    // Neither watches progress nor passes a stop token; tests that need one of these call
    // execute() themselves.
    CleanupReport run(CleanupCoordinator& coordinator, const CleanupPlan& plan, bool dryRun = false) {
        return coordinator.execute(plan, dryRun, {}, [](std::size_t, std::size_t) {});
    }
    // A database file in the test's folder, as the application keeps it.
    std::shared_ptr<CleanupJournalRepository> store() const {
        // Called while the constructor is still initialising members, so it may use fixture_ and
        // nothing declared after it. The parameter is readable this early because gtest sets it
        // before constructing the fixture.
        if (GetParam() == JournalStore::sqlite)
            return std::make_shared<SQLiteStore>(fixture_.path("database/Sorvik.sqlite"));
        return std::make_shared<InMemoryCleanupJournalRepository>();
    }

    // Declaration order matters here, since members are initialised in it: home_ and data_ take
    // their paths from fixture_, planner_ needs home_, journal_ needs fixture_ through store(),
    // and trash_ wraps simulated_. Destruction runs the other way, so fixture_ goes last.
    FixtureBuilder fixture_;
    std::string home_;
    std::string data_;
    testing::ScopedDataHome dataHome_;
    CleanupPlanner planner_;
    std::shared_ptr<RecordingJournal> journal_;
    std::shared_ptr<SimulatedTrashService> simulated_;
    std::shared_ptr<ObservedTrash> trash_;
};

TEST_P(CleanupCoordinatorTest, EmptyPlans) {
    auto cleanup = coordinator();
    const auto real = run(cleanup, {});
    // A plan without items still makes an operation. It is written once as running, without an
    // end, and once more with its final state, and no entry is written between. These counts are
    // checked before the dry run below, which shares the same journal.
    ASSERT_EQ(journal_->operationWrites.size(), 2u);
    EXPECT_EQ(journal_->operationWrites[0].state, State::running);
    EXPECT_FALSE(journal_->operationWrites[0].finishedAt);
    EXPECT_EQ(real.operation.state, State::completed);
    EXPECT_TRUE(real.operation.finishedAt);
    EXPECT_EQ(journal_->operationWrites[1], real.operation);
    EXPECT_TRUE(journal_->entryWrites.empty());
    EXPECT_EQ(run(cleanup, {}, true).operation.state, State::dryRun);
}

TEST_P(CleanupCoordinatorTest, RealRunWritesEachEntryBeforeMovingItsItem) {
    auto cleanup = coordinator();
    // Runs inside moveToTrash() before the inner service touches the file, which makes it the one
    // point where the journal can be compared with an item about to move.
    trash_->beforeMove = [&](const std::string& original) {
        // The stored entry is pending when the move begins.
        const auto pending = journal_->stored->entriesWithStatus(Status::pending);
        // Exactly one pending entry means that the items before this one already have their
        // outcome stored. On failure ASSERT_EQ leaves just this lambda, and the move goes on; it
        // keeps pending[0] from being read out of an empty list.
        ASSERT_EQ(pending.size(), 1u);
        EXPECT_EQ(pending[0].originalPath, original);
        EXPECT_TRUE(exists(original));
    };
    std::vector<std::pair<std::size_t, std::size_t>> progress;
    // The this-> is needed because the new variable already hides the member function inside its
    // own initialiser.
    const auto plan = this->plan({"a.bin", "b.bin", "c.bin"});
    const auto report = cleanup.execute(
        plan, false, {}, [&](std::size_t done, std::size_t total) { progress.emplace_back(done, total); });

    EXPECT_EQ(originals(report.moved), (std::vector<std::string>{"a.bin", "b.bin", "c.bin"}));
    EXPECT_EQ(report.operation.state, State::completed);
    // The sum of the requested sizes, 2997, and not of the lengths on disk.
    EXPECT_EQ(report.operation.movedBytes, 1000 + 999 + 998);
    EXPECT_EQ(report.movedBytes(), report.operation.movedBytes);
    EXPECT_EQ(report.operation.plannedBytes, plan.totalBytes());
    EXPECT_EQ(report.operation.itemCount, 3);
    EXPECT_EQ(progress, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 3}, {2, 3}, {3, 3}}));
    // Per item: pending, pending with its place in the Trash, then the outcome.
    ASSERT_EQ(journal_->entryWrites.size(), 9u);
    // Items are handled one after another, so their writes do not mix: for i = 1, b.bin owns
    // writes 3, 4 and 5.
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& first = journal_->entryWrites[3 * i];
        const auto& reserved = journal_->entryWrites[3 * i + 1];
        const auto& outcome = journal_->entryWrites[3 * i + 2];
        EXPECT_EQ(first.status, Status::pending);
        EXPECT_FALSE(first.trashPath);
        EXPECT_EQ(reserved.status, Status::pending);
        // The place in the Trash is written down before the move and is the same one the outcome
        // names. A run cut off between the two leaves enough in the journal for recovery to find
        // the item.
        EXPECT_EQ(reserved.trashPath, outcome.trashPath);
        EXPECT_EQ(outcome, report.moved[i]);
        EXPECT_EQ(first.id, outcome.id);
        EXPECT_EQ(outcome.ruleIdentifier, "test.cache");
        EXPECT_EQ(outcome.category, FileCategory::caches);
        EXPECT_FALSE(exists(outcome.originalPath));
        EXPECT_TRUE(exists(*outcome.trashPath));
    }
    EXPECT_EQ(journal_->stored->recentOperations(1), (std::vector{report.operation}));
}

TEST_P(CleanupCoordinatorTest, AnOperationThatCannotBeRecordedMovesNothing) {
    journal_->failOperation = [](const CleanupOperation&) { return true; };
    auto cleanup = coordinator();
    // The second file does not exist, so the planner itself skips it. That gives the plan one skip
    // of its own, which the report must carry as a planned skip and keep out of the list of items
    // skipped during the run.
    std::vector<CleanupRequestItem> requests{request(path("a.bin"), home_), request(path("gone"), home_)};
    const auto plan = planner_.plan(requests, {});
    const auto report = run(cleanup, plan);
    EXPECT_EQ(report.operation.state, State::cancelled);
    // No end time, because the run never began; a run stopped by its user is also cancelled but
    // does get one.
    EXPECT_FALSE(report.operation.finishedAt);
    EXPECT_EQ(report.journalError, "The database is locked.");
    EXPECT_TRUE(report.moved.empty() && report.skipped.empty() && report.failed.empty() &&
                report.simulated.empty());
    EXPECT_EQ(report.plannedSkips, plan.skipped);
    EXPECT_EQ(report.plannedSkips.size(), 1u);
    EXPECT_EQ(trash_->moves, 0);
    EXPECT_TRUE(journal_->entryWrites.empty());
    // The journal lists a write even when it refuses it, so the one entry here is the failed
    // attempt, and no second write followed to close the operation.
    EXPECT_EQ(journal_->operationWrites.size(), 1u);
    EXPECT_TRUE(exists(path("a.bin")));

    // A dry run moves nothing that would need a record, so it goes on without the journal and
    // merely reports the error.
    const auto dry = run(cleanup, plan, true);
    EXPECT_EQ(dry.journalError, "The database is locked.");
    EXPECT_EQ(dry.operation.state, State::dryRun);
    EXPECT_EQ(originals(dry.simulated), (std::vector<std::string>{"a.bin"}));
}

TEST_P(CleanupCoordinatorTest, RejectedEntriesSkipEveryItem) {
    // Refuses an item's very first write, made before a place in the Trash is known, so each item
    // is given up before the Trash service is asked.
    journal_->failEntry = [](const CleanupJournalEntry&) { return true; };
    auto cleanup = coordinator();
    const auto report = run(cleanup, plan({"a.bin", "b.bin"}));
    EXPECT_TRUE(report.moved.empty());
    ASSERT_EQ(report.skipped.size(), 2u);
    for (const auto& entry : report.skipped) {
        EXPECT_EQ(entry.status, Status::skipped);
        EXPECT_EQ(entry.message, "Skipped because the cleanup journal could not be written.");
    }
    EXPECT_EQ(report.operation.state, State::completedWithIssues);
    EXPECT_EQ(trash_->moves, 0);
    // Each entry was tried once and never again.
    EXPECT_EQ(journal_->entryWrites.size(), 2u);
    EXPECT_TRUE(exists(path("a.bin")) && exists(path("b.bin")));
}

TEST_P(CleanupCoordinatorTest, AnUnrecordedPlaceInTheTrashStopsTheMove) {
    // Lets the first pending entry through, since it has no path yet, and refuses the second,
    // which names the place in the Trash. The failure thus falls between reserving the place and
    // moving the item.
    journal_->failEntry = [](const CleanupJournalEntry& entry) { return entry.trashPath.has_value(); };
    auto cleanup = coordinator(std::make_shared<FileManagerTrashService>());
    const auto report = run(cleanup, plan({"a.bin"}));
    ASSERT_EQ(report.skipped.size(), 1u);
    EXPECT_EQ(report.skipped[0].message, "Skipped because the cleanup journal could not be written.");
    EXPECT_FALSE(report.skipped[0].trashPath);
    EXPECT_TRUE(exists(path("a.bin")));
    // The reservation is withdrawn as well: a ".trashinfo" left here would describe an item that
    // never arrived. is_empty throws for a folder that does not exist, so these lines also show
    // that the Trash folders had been made.
    EXPECT_TRUE(fs::is_empty(data_ + "/Trash/info"));
    EXPECT_TRUE(fs::is_empty(data_ + "/Trash/files"));
    // The skipped entry has no path in the Trash, so the hook lets it be stored.
    EXPECT_EQ(journal_->stored->entriesWithStatus(Status::skipped).size(), 1u);
}

TEST_P(CleanupCoordinatorTest, AMoveTheJournalCannotRecordIsUndone) {
    // Both pending writes succeed and the item really moves; what fails is the record of the
    // outcome. The coordinator then has to bring the file back, since an item in the Trash that
    // the journal does not list as moved could not be offered for putting back.
    journal_->failEntry = [](const CleanupJournalEntry& entry) {
        return entry.status == Status::movedToTrash;
    };
    auto cleanup = coordinator(std::make_shared<FileManagerTrashService>());
    const auto before = read(path("a.bin"));
    const auto report = run(cleanup, plan({"a.bin"}));
    EXPECT_TRUE(report.moved.empty());
    ASSERT_EQ(report.skipped.size(), 1u);
    EXPECT_EQ(report.skipped[0].message, "Skipped because the cleanup journal could not be written.");
    EXPECT_EQ(read(path("a.bin")), before);
    EXPECT_TRUE(fs::is_empty(data_ + "/Trash/info"));
    EXPECT_EQ(report.operation.state, State::completedWithIssues);
    EXPECT_EQ(report.operation.movedBytes, 0);

    // The stored entry still says pending; the next start settles it as not moved.
    journal_->failEntry = [](const CleanupJournalEntry&) { return false; };
    // The entry still names a place in the Trash, but the file is at its original path, and that
    // settles it as not moved.
    const auto recovery = cleanup.recoverInterruptedOperations();
    EXPECT_EQ(originals(recovery.notMoved), (std::vector<std::string>{"a.bin"}));
}

TEST_P(CleanupCoordinatorTest, ItemsChangedSinceThePlanAreSkipped) {
    auto cleanup = coordinator();
    // Planned while all three files are intact. The changes below come after it, so they are found
    // by the check made during the run and not by the planner.
    const auto plan = this->plan({"a.bin", "b.bin", "c.bin"});
    fs::remove(path("b.bin"));
    // Written while the old file still holds its inode, so that the replacement cannot be given the
    // same number again.
    fixture_.file("home/c.bin.new", "new");
    fs::rename(path("c.bin.new"), path("c.bin"));
    const auto report = run(cleanup, plan);
    EXPECT_EQ(originals(report.moved), (std::vector<std::string>{"a.bin"}));
    ASSERT_EQ(report.skipped.size(), 2u);
    EXPECT_EQ(report.skipped[0].message,
              "The item no longer exists at this location. It may have been moved or removed already.");
    EXPECT_EQ(report.skipped[1].message,
              "The item was replaced or changed since the scan. Rescan before cleaning it up.");
    EXPECT_EQ(journal_->stored->entriesWithStatus(Status::skipped).size(), 2u);
    EXPECT_EQ(report.operation.state, State::completedWithIssues);
    // Both changed items were turned away before the Trash service was called; just a.bin reached
    // it.
    EXPECT_EQ(trash_->moves, 1);
}

TEST_P(CleanupCoordinatorTest, AFailedMoveIsRecordedAndTheRunGoesOn) {
    // The failure is tied to one name, so the items before and after b.bin move normally and show
    // that the run does not stop at it.
    simulated_->setFailure(TrashServiceError(TrashServiceError::Case::locked), "b.bin");
    auto cleanup = coordinator();
    const auto report = run(cleanup, plan({"a.bin", "b.bin", "c.bin"}));
    EXPECT_EQ(originals(report.moved), (std::vector<std::string>{"a.bin", "c.bin"}));
    ASSERT_EQ(report.failed.size(), 1u);
    EXPECT_EQ(report.failed[0].status, Status::failed);
    EXPECT_EQ(report.failed[0].message, "The item is locked or in use.");
    // A failed entry names no place in the Trash, and its 999 bytes drop out of the sum below:
    // 1000 + 998 = 1998.
    EXPECT_FALSE(report.failed[0].trashPath);
    EXPECT_EQ(report.operation.movedBytes, 1000 + 998);
    EXPECT_EQ(report.operation.state, State::completedWithIssues);
    EXPECT_TRUE(exists(path("b.bin")));
}

TEST_P(CleanupCoordinatorTest, AMoveWithoutAResultingPathCannotBePutBack) {
    // The file does go to the simulated Trash, but the coordinator is not told where. The item
    // counts as moved all the same, and putting it back is refused because there is no path to
    // take it from.
    trash_->reportNoPath = true;
    auto cleanup = coordinator();
    const auto report = run(cleanup, plan({"a.bin"}));
    ASSERT_EQ(report.moved.size(), 1u);
    EXPECT_FALSE(report.moved[0].trashPath);
    const auto result = cleanup.restore(report.moved[0]);
    ASSERT_TRUE(std::holds_alternative<TrashServiceError>(result));
    EXPECT_EQ(std::get<TrashServiceError>(result).which(), TrashServiceError::Case::itemMissingFromTrash);
}

TEST_P(CleanupCoordinatorTest, CancellingBeforeTheThirdItem) {
    auto cleanup = coordinator();
    std::stop_source stop;
    std::vector<std::pair<std::size_t, std::size_t>> progress;
    const auto report = cleanup.execute(
        plan({"a.bin", "b.bin", "c.bin", "d.bin", "e.bin"}), false, {},
        [&](std::size_t done, std::size_t total) {
            progress.emplace_back(done, total);
            // The stop is asked for inside the report on the second item, so it is in place before
            // the third is looked at and the result does not depend on timing. The items already
            // moved stay moved.
            if (done == 2)
                stop.request_stop();
        },
        stop.get_token());
    EXPECT_EQ(progress, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 5}, {2, 5}}));
    EXPECT_EQ(report.operation.state, State::cancelled);
    EXPECT_TRUE(report.operation.finishedAt);
    EXPECT_EQ(report.moved.size(), 2u);
    EXPECT_EQ(journal_->stored->recentOperations(1)[0].state, State::cancelled);
    EXPECT_TRUE(exists(path("c.bin")));
}

// A quitting process leaves the run as a kill would: the operation still running and no later item
// touched, for the next start's recovery to settle with its true figures.
TEST_P(CleanupCoordinatorTest, AnAbandonedRunStopsBeforeItsNextItemAndIsLeftForRecovery) {
    auto cleanup = coordinator();
    const auto report = cleanup.execute(plan({"a.bin", "b.bin", "c.bin", "d.bin", "e.bin"}), false, {},
                                        [&](std::size_t done, std::size_t) {
                                            if (done == 2)
                                                cleanup.abandon();
                                        });
    EXPECT_EQ(report.moved.size(), 2u);
    // Just the opening write is there. A cancelled run writes its end state, whereas an abandoned
    // one must not, because recovery looks for operations still marked as running.
    ASSERT_EQ(journal_->operationWrites.size(), 1u) << "nothing is written on the way out";
    EXPECT_EQ(journal_->stored->recentOperations(1)[0].state, State::running);
    EXPECT_EQ(journal_->entryWrites.size(), 2u * 3u) << "pending, its place in the Trash, moved";
    for (const auto* name : {"c.bin", "d.bin", "e.bin"})
        EXPECT_TRUE(exists(path(name))) << name;

    // A new coordinator over the same journal stands for the next start of the application.
    const auto recovered = coordinator().recoverInterruptedOperations();
    EXPECT_EQ(recovered.interruptedOperations, 1u);
    const auto settled = journal_->stored->recentOperations(1)[0];
    EXPECT_EQ(settled.state, State::interrupted);
    // The stored operation never received its total, so recovery adds it up from the entries: 1000
    // + 999 = 1999 for the two items that moved.
    EXPECT_EQ(settled.movedBytes, report.movedBytes());
}

TEST_P(CleanupCoordinatorTest, ARunThatBeginsAfterTheCoordinatorWasAbandonedWritesAndMovesNothing) {
    auto cleanup = coordinator();
    // Abandoning lasts: a later execute() on the same coordinator does not clear it and leaves not
    // even an operation behind.
    cleanup.abandon();
    const auto report = run(cleanup, plan({"a.bin", "b.bin"}));
    EXPECT_TRUE(report.moved.empty());
    EXPECT_TRUE(journal_->operationWrites.empty());
    EXPECT_TRUE(journal_->entryWrites.empty());
    EXPECT_EQ(trash_->moves, 0);
}

TEST_P(CleanupCoordinatorTest, DryRunMovesNothing) {
    auto cleanup = coordinator();
    auto plan = this->plan({"a.bin", "b.bin"});
    // Removed after planning, which shows that a dry run checks the items again just as a real run
    // does.
    fs::remove(path("b.bin"));
    const auto report = run(cleanup, plan, true);
    EXPECT_EQ(trash_->moves, 0);
    EXPECT_EQ(originals(report.simulated), (std::vector<std::string>{"a.bin"}));
    EXPECT_EQ(report.simulated[0].status, Status::simulated);
    EXPECT_EQ(originals(report.skipped), (std::vector<std::string>{"b.bin"}));
    EXPECT_EQ(report.operation.state, State::dryRun);
    EXPECT_TRUE(report.operation.isDryRun);
    EXPECT_EQ(report.operation.movedBytes, 0);
    // One write per item, against three in a real run: with no move to survive, there is no
    // pending state to record.
    ASSERT_EQ(journal_->entryWrites.size(), 2u);
    EXPECT_EQ(journal_->entryWrites[0].status, Status::simulated);
    EXPECT_EQ(journal_->entryWrites[1].status, Status::skipped);
    EXPECT_TRUE(exists(path("a.bin")));
}

TEST_P(CleanupCoordinatorTest, CallsRunOnTheCoordinatorsOwnThread) {
    auto cleanup = coordinator();
    std::string name;
    cleanup.execute(plan({"a.bin"}), true, {}, [&](std::size_t, std::size_t) {
        // Linux limits a thread's name to 16 bytes with the closing null, so this buffer holds any
        // name; the expected one has 14 characters.
        char buffer[16] = {};
        ::pthread_getname_np(::pthread_self(), buffer, sizeof buffer);
        name = buffer;
    });
    EXPECT_EQ(name, "sorvik-cleanup");
}

// Runs each test of the suite once per store. The fixtures derived from this one are suites of
// their own to gtest, so each needs its own line like this further down.
INSTANTIATE_TEST_SUITE_P(Journals, CleanupCoordinatorTest,
                         ::testing::Values(JournalStore::memory, JournalStore::sqlite), storeName);

// Starts each test with a.bin already in the Trash, moved by FileManagerTrashService and recorded
// in the journal. The entry in moved_ is what the tests hand to restore().
class PutBackTest : public CleanupCoordinatorTest {
protected:
    PutBackTest() : cleanup_(coordinator(std::make_shared<FileManagerTrashService>())) {
        // Read before the move, while the file is still there; afterwards read() would return an
        // empty string.
        contents_ = read(path("a.bin"));
        // at(0) throws if nothing was moved, which ends the test here instead of letting it go on
        // with an empty entry.
        moved_ = run(cleanup_, plan({"a.bin"})).moved.at(0);
    }

    // For put backs that must fail. It compares the operation's stored entries before and after
    // the call, so a refused put back may not leave a trace, and std::get throws if the put back
    // succeeded after all.
    TrashServiceError::Case failure(const CleanupJournalEntry& entry) {
        const auto before = journal_->stored->entriesForOperation(entry.operationID);
        const auto result = cleanup_.restore(entry);
        EXPECT_EQ(journal_->stored->entriesForOperation(entry.operationID), before)
            << "the journal is left unchanged";
        return std::get<TrashServiceError>(result).which();
    }

    CleanupCoordinator cleanup_;
    std::string contents_;
    CleanupJournalEntry moved_;
};

TEST_P(PutBackTest, PutsTheItemBackAndRecordsIt) {
    const auto result = cleanup_.restore(moved_);
    ASSERT_TRUE(std::holds_alternative<CleanupJournalEntry>(result));
    const auto& restored = std::get<CleanupJournalEntry>(result);
    EXPECT_EQ(restored.status, Status::restored);
    EXPECT_EQ(restored.message, "Moved back to its original location.");
    EXPECT_GE(restored.updatedAt, moved_.updatedAt);
    EXPECT_EQ(read(path("a.bin")), contents_);
    EXPECT_TRUE(fs::is_empty(data_ + "/Trash/info"));
    EXPECT_EQ(journal_->stored->entriesWithStatus(Status::restored), (std::vector{restored}));
    // Once back, it cannot be put back again.
    EXPECT_EQ(failure(restored), TrashServiceError::Case::itemMissingFromTrash);
}

// The steps build on each other: each one adds an obstacle to the state left by the one before, so
// their order is part of the test.
TEST_P(PutBackTest, Failures) {
    auto skipped = moved_;
    // The status alone decides here: the entry still has its path in the Trash, and the file is
    // there.
    skipped.status = Status::skipped;
    EXPECT_EQ(failure(skipped), TrashServiceError::Case::itemMissingFromTrash);

    fixture_.file("home/a.bin", "new");
    EXPECT_EQ(failure(moved_), TrashServiceError::Case::destinationExists);
    // Neither file suffers from the refusal: the new one is not overwritten, and the old one stays
    // in the Trash.
    EXPECT_EQ(read(path("a.bin")), "new");
    EXPECT_TRUE(exists(*moved_.trashPath));

    // Takes the new a.bin away together with its folder, so the occupied destination is no longer
    // the obstacle.
    fs::remove_all(home_);
    EXPECT_EQ(failure(moved_), TrashServiceError::Case::originalFolderMissing);
    // A plain file at the folder's path is treated like a folder that does not exist.
    fixture_.file("home", "a file where the folder was");
    EXPECT_EQ(failure(moved_), TrashServiceError::Case::originalFolderMissing);

    // Two things are wrong now, since the original folder has not come back. The item gone from
    // the Trash is the one reported, so that check takes precedence.
    fs::remove(*moved_.trashPath);
    EXPECT_EQ(failure(moved_), TrashServiceError::Case::itemMissingFromTrash);
}

TEST_P(PutBackTest, AFailedRecordStillReturnsTheRestoredEntry) {
    // Lets the note that a put back has begun through and refuses the final one. The file is back
    // by then, so the caller gets the restored entry and not an error.
    journal_->failEntry = [](const CleanupJournalEntry& entry) { return entry.status == Status::restored; };
    const auto result = cleanup_.restore(moved_);
    ASSERT_TRUE(std::holds_alternative<CleanupJournalEntry>(result));
    EXPECT_EQ(std::get<CleanupJournalEntry>(result).status, Status::restored);
    EXPECT_EQ(read(path("a.bin")), contents_);
    // The journal still says it is being put back; the next start finds it in place.
    journal_->failEntry = [](const CleanupJournalEntry&) { return false; };
    const auto report = cleanup_.recoverInterruptedOperations();
    ASSERT_EQ(report.putBack.size(), 1u);
    EXPECT_EQ(report.putBack.front().status, Status::restored);
    const auto stored = journal_->stored->entriesForOperation(moved_.operationID);
    // Still a single entry: recovery updates the stored one and does not add another.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().status, Status::restored);
}

TEST_P(PutBackTest, APutBackThatCannotBeJournalledLeavesTheItemInTheTrash) {
    // Even the note made before the move is refused, so the put back stops while the item is still
    // in the Trash. Moving it first would leave a journal that knows nothing of a put back under
    // way.
    journal_->failEntry = [](const CleanupJournalEntry&) { return true; };
    EXPECT_EQ(failure(moved_), TrashServiceError::Case::failed);
    EXPECT_EQ(read(*moved_.trashPath), contents_);
    EXPECT_FALSE(exists(path("a.bin")));
}

TEST_P(PutBackTest, AFolderMadeAgainAtItsPathTakesTheItemBack) {
    // The folder the item left is gone for good and another takes its path. A real folder there is
    // accepted, unlike a link that leads to a different folder, which LinkedScanRootTest covers.
    fs::remove_all(home_);
    fixture_.directory("home");
    ASSERT_TRUE(std::holds_alternative<CleanupJournalEntry>(cleanup_.restore(moved_)));
    EXPECT_EQ(read(path("a.bin")), contents_);
}

INSTANTIATE_TEST_SUITE_P(Journals, PutBackTest, ::testing::Values(JournalStore::memory, JournalStore::sqlite),
                         storeName);

// A scan root reached through a link the user made, as when "~/docs" leads to another disk and
// "~/docs/scan" is scanned: the cleanup follows the link above the root, and so does the put back,
// to the folder each item left and no other.
class LinkedScanRootTest : public PutBackTest {
protected:
    LinkedScanRootTest() : root_(home_ + "/docs/scan") {
        // The items are made under disk/docs and reached through the link home/docs. The tree
        // under other/docs has the same folders but no files, so a swapped link leads to a path
        // that looks right and is not.
        fixture_.patternFile("disk/docs/scan/x.bin", 7, 3000);
        fixture_.patternFile("disk/docs/scan/deep/y.bin", 8, 2000);
        fixture_.directory("other/docs/scan/deep");
        linkDocsTo("disk/docs");
    }

    void linkDocsTo(const std::string& folder) {
        // Removes the link itself and not what it leads to. On the first call there is nothing to
        // remove, which is no error.
        fs::remove(home_ + "/docs");
        fixture_.symbolicLink("home/docs", fixture_.path(folder));
    }
    // Both items moved, their entries as the journal keeps them (the deeper one first).
    std::vector<CleanupJournalEntry> moveBoth() {
        // The sizes 2 and 1 put x.bin first in the plan. The entries returned come from the
        // journal in its own order, so index 0 is y.bin and index 1 is x.bin; the tests below rely
        // on that.
        const std::vector<CleanupRequestItem> requests{request(root_ + "/x.bin", root_, {.bytes = 2}),
                                                       request(root_ + "/deep/y.bin", root_, {.bytes = 1})};
        const auto report = run(cleanup_, planner_.plan(requests, {}));
        EXPECT_EQ(report.moved.size(), 2u);
        return journal_->stored->entriesForOperation(report.operation.id);
    }
    void expectPutBack(const std::vector<CleanupJournalEntry>& entries) {
        for (const auto& entry : entries) {
            const auto result = cleanup_.restore(entry);
            // The text after the check is evaluated only when it fails, so std::get is not asked
            // for an error that is not there.
            EXPECT_TRUE(std::holds_alternative<CleanupJournalEntry>(result))
                << entry.originalPath << ": " << std::get<TrashServiceError>(result).errorDescription();
        }
        // Read through the disk folder and not through the link, to show that the items are back
        // in the very folders they left.
        EXPECT_EQ(read(fixture_.path("disk/docs/scan/x.bin")), FixtureBuilder::patternBytes(7, 3000));
        EXPECT_EQ(read(fixture_.path("disk/docs/scan/deep/y.bin")), FixtureBuilder::patternBytes(8, 2000));
    }

    std::string root_;
};

TEST_P(LinkedScanRootTest, ItemsComeBackByteForByte) {
    const auto entries = moveBoth();
    ASSERT_EQ(entries.size(), 2u);
    for (const auto& entry : entries) {
        EXPECT_TRUE(entry.originalFolder) << entry.originalPath;
        EXPECT_FALSE(exists(entry.originalPath));
    }
    expectPutBack(entries);
    // Checked by name, because the Trash is not empty: a.bin, moved when PutBackTest was
    // constructed, is still in it.
    EXPECT_FALSE(exists(data_ + "/Trash/info/x.bin.trashinfo"));
    EXPECT_FALSE(exists(data_ + "/Trash/info/y.bin.trashinfo"));
}

TEST_P(LinkedScanRootTest, ALinkSwappedToAnotherFolderLeadsNowhere) {
    const auto entries = moveBoth();
    ASSERT_EQ(entries.size(), 2u);
    linkDocsTo("other/docs");
    // The path of each entry exists again through the swapped link, yet the folder it leads to is
    // not the one recorded in the entry, so the put back is refused.
    for (const auto& entry : entries)
        EXPECT_EQ(failure(entry), TrashServiceError::Case::originalFolderMissing) << entry.originalPath;
    EXPECT_TRUE(fs::is_empty(fixture_.path("other/docs/scan/deep")));
    // The one thing left in this folder is "deep", so x.bin was not put here either.
    EXPECT_EQ(std::distance(fs::directory_iterator(fixture_.path("other/docs/scan")), {}), 1);
    EXPECT_EQ(read(*entries[0].trashPath), FixtureBuilder::patternBytes(8, 2000));
    EXPECT_EQ(read(*entries[1].trashPath), FixtureBuilder::patternBytes(7, 3000));

    // Led to the folders they left again, the link takes them back.
    linkDocsTo("disk/docs");
    expectPutBack(entries);
}

TEST_P(LinkedScanRootTest, AnEntryWithoutItsFolderKeepsRefusingTheLink) {
    // As written before the journal learned the folder an item left.
    auto older = moveBoth().at(1);
    // Index 1 is x.bin. The link still leads to the right folder, but without a recorded folder
    // there is nothing to compare it with, so a path through a link is refused.
    older.originalFolder.reset();
    journal_->stored->saveEntry(older);
    EXPECT_EQ(failure(older), TrashServiceError::Case::originalFolderMissing);
    EXPECT_EQ(read(*older.trashPath), FixtureBuilder::patternBytes(7, 3000));
}

INSTANTIATE_TEST_SUITE_P(Journals, LinkedScanRootTest,
                         ::testing::Values(JournalStore::memory, JournalStore::sqlite), storeName);

// The scan root below a link to a folder on another disk, as when "~/disk" leads to "/mnt/disk"
// and "~/disk/scan" is scanned. The whole cleanup runs in a child process with a mount namespace
// of its own, where the other disk is a tmpfs; a failing step prints what it saw and exits with its
// number.
class LinkToAnotherDiskTest : public ::testing::Test {
protected:
    LinkToAnotherDiskTest()
        : fixture_("linked-disk"), home_(fixture_.path("home")), disk_(fixture_.path("disk")),
          dataHome_(fixture_.path("data")) {
        fixture_.directory("home");
        fixture_.directory("disk");
    }

    // The number becomes the result of the child process. Steps count from 1, since 0 means
    // success, and a new step must not take the value of testing::cannotMount, which the test
    // turns into a skip.
    static int fail(int step, const std::string& seen) {
        std::cerr << "step " << step << ": " << seen << "\n";
        return step;
    }

    // Runs in the child process, where a gtest failure would not reach the parent's results. That
    // is why it returns a step number in place of using EXPECT or ASSERT.
    int cleanUpAndPutBack() {
        // Mounted before any file is made, because files created in the folder earlier would be
        // hidden beneath the mount.
        if (::mount("tmpfs", disk_.c_str(), "tmpfs", 0, "mode=0755") != 0)
            return testing::cannotMount;
        fixture_.patternFile("disk/scan/x.bin", 7, 3000);
        fixture_.patternFile("disk/scan/deep/y.bin", 8, 2000);
        fixture_.symbolicLink("home/disk", disk_);
        const auto root = home_ + "/disk/scan";
        const std::vector<std::string> items{root + "/x.bin", root + "/deep/y.bin"};
        std::vector<std::optional<std::uint64_t>> inodes;
        std::vector<CleanupRequestItem> requests;
        for (const auto& item : items) {
            // Noted before the move, to be compared with the file found in the Trash afterwards.
            inodes.push_back(testing::inodeOf(item));
            // The sizes come out as 10 and 9, which keeps the plan in the order of items; the loop
            // over report.moved pairs the two lists by index.
            requests.push_back(
                request(item, root, {.bytes = static_cast<std::int64_t>(10 - requests.size())}));
        }

        const CleanupPlanner planner(ProtectedPathPolicy(home_, {}),
                                     std::make_shared<LiveCleanupFileSystem>());
        const auto journal = std::make_shared<InMemoryCleanupJournalRepository>();
        CleanupCoordinator cleanup(planner, std::make_shared<FileManagerTrashService>(), journal);
        const auto report =
            cleanup.execute(planner.plan(requests, {}), false, {}, [](std::size_t, std::size_t) {});
        if (report.moved.size() != 2)
            return fail(1, std::to_string(report.moved.size()) + " moved, " +
                               std::to_string(report.skipped.size()) + " skipped, " +
                               std::to_string(report.failed.size()) + " failed");
        // The Trash of a separate disk lies at the top of that disk in a folder named after the
        // user's number, for example ".Trash-1000" for user 1000.
        const auto trash = disk_ + "/.Trash-" + std::to_string(::geteuid());
        for (std::size_t index = 0; index < items.size(); ++index) {
            const auto& entry = report.moved[index];
            const auto expected = trash + "/files/" + fs::path(items[index]).filename().string();
            if (entry.originalPath != items[index] || entry.trashPath != expected)
                return fail(2, entry.originalPath + " went to " + entry.trashPath.value_or("nowhere"));
            // Renamed into the Trash of its own disk: the same inode, never a copy.
            if (testing::inodeOf(expected) != inodes[index] || exists(items[index]))
                return fail(3, expected);
        }
        // A second program reads the Trash here, so the records are checked against another
        // implementation and not just against the code that wrote them.
        const auto listed = testing::runTool({"trash-list"});
        // The paths expected are those on the disk itself, not those through the link in the home
        // folder. The space before and the line break after make sure a whole path is matched and
        // not part of a longer one.
        for (const auto& real : {disk_ + "/scan/x.bin", disk_ + "/scan/deep/y.bin"})
            if (listed.output.find(" " + real + "\n") == std::string::npos)
                return fail(4, "trash-list did not list " + real + ":\n" + listed.output);

        // Uses the entries as the journal keeps them, as a later put back would, and not the
        // copies in the report.
        for (const auto& entry : journal->entriesForOperation(report.operation.id))
            if (!std::holds_alternative<CleanupJournalEntry>(cleanup.restore(entry)))
                return fail(5, entry.originalPath);
        if (read(disk_ + "/scan/x.bin") != FixtureBuilder::patternBytes(7, 3000) ||
            read(disk_ + "/scan/deep/y.bin") != FixtureBuilder::patternBytes(8, 2000))
            return fail(6, "the items did not come back as they were");
        // Both folders must be empty: an item put back takes its ".trashinfo" with it.
        if (!fs::is_empty(trash + "/files") || !fs::is_empty(trash + "/info"))
            return fail(7, "the Trash still holds something");
        return 0;
    }

    FixtureBuilder fixture_;
    std::string home_;
    std::string disk_;
    testing::ScopedDataHome dataHome_;
};

TEST_F(LinkToAnotherDiskTest, ItemsGoToThatDisksTrashAndComeBackByteForByte) {
    // A program that cannot be started ends with status 127 in runTool(), so a machine without it
    // skips the test.
    if (testing::runTool({"trash-list", "--version"}).status != 0)
        GTEST_SKIP() << "trash-cli is not installed (scripts/install-deps installs it)";
    // The mount exists only in the child's namespace. A refused mount comes back as a value of its
    // own, so it can be told from a failing step and skips the test.
    const int result = testing::inOwnMountNamespace([&] { return cleanUpAndPutBack(); });
    if (result == testing::cannotMount)
        GTEST_SKIP() << "this machine does not let the tests mount a tmpfs in a mount namespace of their own";
    EXPECT_EQ(result, 0);
}

// Writes the journal by hand in the state an interrupted run would leave, then lets recovery
// settle it. The rows go straight to the inner store, past the failure hooks and the lists of
// recorded writes.
class RecoveryTest : public CleanupCoordinatorTest {
protected:
    // Made with no planned or moved bytes and an item count of 1; a test that needs real figures
    // builds its own operation.
    CleanupOperation operation(State state, double createdAt, std::optional<Date> finishedAt = std::nullopt) {
        const CleanupOperation made{
            Uuid::random(), Date{createdAt}, finishedAt, state, state == State::dryRun, 0, 0, 1};
        journal_->stored->saveOperation(made);
        return made;
    }
    // Saves the entry and returns a copy. A caller that changes the copy has to save it again,
    // which replaces the stored entry because the id is the same.
    CleanupJournalEntry pending(const CleanupOperation& operation, const std::string& original,
                                std::optional<std::string> trashPath = std::nullopt, double updatedAt = 1) {
        CleanupJournalEntry entry{Uuid::random(),       operation.id, original,
                                  std::move(trashPath), 10,           FileCategory::caches,
                                  SafetyLevel::safe,    "test.cache", "",
                                  Status::pending,      std::nullopt, Date{updatedAt}};
        journal_->stored->saveEntry(entry);
        return entry;
    }
};

TEST_P(RecoveryTest, AnEmptyJournalGivesAnEmptyReport) {
    auto cleanup = coordinator();
    const auto report = cleanup.recoverInterruptedOperations();
    EXPECT_TRUE(report.isEmpty());
    EXPECT_EQ(report, JournalRecoveryReport{});
}

TEST_P(RecoveryTest, SettlesRunningOperationsAndPendingEntries) {
    auto cleanup = coordinator(std::make_shared<FileManagerTrashService>());
    // Created at 100, 90, 80 and 70, so that the newest-first list read back below has them at
    // indexes 0 to 3. The second is marked as running although it has an end time.
    const auto running = operation(State::running, 100);
    operation(State::running, 90, Date{95});
    const auto completed = operation(State::completed, 80, Date{85});
    const auto dry = operation(State::dryRun, 70, Date{75});
    // Still in place; gone without a trace; at its recorded place in the Trash.
    pending(running, path("a.bin"), std::nullopt, 3);
    pending(running, path("gone.bin"), std::nullopt, 1);
    fixture_.file("data/Trash/files/b.bin", "moved");
    // The entry belongs to a completed operation and is settled all the same, since pending
    // entries are found by status. The odd name keeps clear of the b.bin that the fixture made in
    // the home folder.
    pending(completed, path("b.bin-original"), data_ + "/Trash/files/b.bin", 2);
    // Reserved, never moved: its ".trashinfo" goes.
    fixture_.file("data/Trash/info/c.bin.trashinfo", TrashInfo::contents(path("c.bin"), 0));
    pending(running, path("c.bin"), data_ + "/Trash/files/c.bin", 4);

    const auto before = Date::now();
    const auto report = cleanup.recoverInterruptedOperations();
    // Both running operations count, also the one with an end time: the state decides.
    EXPECT_EQ(report.interruptedOperations, 2u);
    EXPECT_EQ(originals(report.notMoved), (std::vector<std::string>{"a.bin", "c.bin"}));
    EXPECT_EQ(originals(report.needsVerification), (std::vector<std::string>{"gone.bin"}));
    EXPECT_EQ(originals(report.foundInTrash), (std::vector<std::string>{"b.bin-original"}));
    EXPECT_FALSE(report.isEmpty());

    EXPECT_EQ(report.notMoved[0].status, Status::skipped);
    EXPECT_EQ(report.notMoved[0].message,
              "Not moved: Sorvik stopped before moving this item. It is still in its original location.");
    EXPECT_EQ(report.needsVerification[0].status, Status::needsVerification);
    EXPECT_EQ(
        report.needsVerification[0].message,
        "Sorvik stopped while moving this item. It is no longer at its original location; check the Trash.");
    EXPECT_EQ(report.foundInTrash[0].status, Status::movedToTrash);
    EXPECT_GE(report.notMoved[0].updatedAt, before);
    EXPECT_FALSE(exists(data_ + "/Trash/info/c.bin.trashinfo"));
    EXPECT_TRUE(journal_->stored->entriesWithStatus(Status::pending).empty());

    const auto operations = journal_->stored->recentOperations(10);
    EXPECT_EQ(operations[0].state, State::interrupted);
    EXPECT_GE(*operations[0].finishedAt, before);
    EXPECT_EQ(operations[1].state, State::interrupted);
    // An end time already stored is kept; the operation without one gets the time of the recovery.
    EXPECT_EQ(operations[1].finishedAt, Date{95});
    // Unchanged although one of its entries has just been settled as moved: the figures of a
    // finished operation are not worked out again.
    EXPECT_EQ(operations[2], completed);
    EXPECT_EQ(operations[3], dry);

    // What was found in the Trash can be put back.
    const auto result = cleanup.restore(report.foundInTrash[0]);
    ASSERT_TRUE(std::holds_alternative<CleanupJournalEntry>(result));
    EXPECT_EQ(read(path("b.bin-original")), "moved");
    // A second recovery finds nothing, as the first left no pending entry and no running
    // operation.
    EXPECT_TRUE(cleanup.recoverInterruptedOperations().isEmpty());
}

// A run cut off after 35 of its 200 items reached the Trash, the last of them moved before its
// entry could say so: its figures become those of the 35, and its item count stays the planned one.
TEST_P(RecoveryTest, AnInterruptedOperationCountsTheBytesOfTheEntriesThatReachedTheTrash) {
    auto cleanup = coordinator(std::make_shared<FileManagerTrashService>());
    constexpr std::int64_t itemBytes = 102'400;
    const CleanupOperation running{Uuid::random(),  Date{100}, std::nullopt, State::running, false,
                                   200 * itemBytes, 0,         200};
    journal_->stored->saveOperation(running);
    const auto item = [&](const std::string& name, std::optional<std::string> trashPath, Status status) {
        // pending() has already saved the entry once; the save below replaces it with the wanted
        // size and status.
        auto entry = pending(running, path(name), std::move(trashPath));
        entry.allocatedBytes = itemBytes;
        entry.status = status;
        journal_->stored->saveEntry(entry);
    };
    for (int index = 0; index < 33; ++index) {
        const auto name = "moved-" + std::to_string(index);
        // No such files are made in the Trash. Entries already marked as moved are taken at their
        // word and not looked for on disk.
        item(name, data_ + "/Trash/files/" + name, Status::movedToTrash);
    }
    // Put back since: its run moved it all the same.
    item("restored.bin", std::nullopt, Status::restored);
    fixture_.file("data/Trash/files/last.bin", "moved");
    item("last.bin", data_ + "/Trash/files/last.bin", Status::pending);
    // Still in the home folder, so it is settled as not moved and adds nothing to the bytes.
    item("a.bin", std::nullopt, Status::pending);

    const auto report = cleanup.recoverInterruptedOperations();
    EXPECT_EQ(report.interruptedOperations, 1u);
    EXPECT_EQ(originals(report.foundInTrash), std::vector<std::string>{"last.bin"});
    EXPECT_EQ(originals(report.notMoved), std::vector<std::string>{"a.bin"});
    const auto settled = journal_->stored->recentOperations(1);
    ASSERT_EQ(settled.size(), 1u);
    EXPECT_EQ(settled[0].state, State::interrupted);
    // 33 recorded as moved, one put back since and one found in the Trash make 35, that is
    // 3,584,000 bytes.
    EXPECT_EQ(settled[0].movedBytes, 35 * itemBytes);
    EXPECT_EQ(settled[0].itemCount, 200);
    EXPECT_EQ(settled[0].plannedBytes, 200 * itemBytes);
}

TEST_P(RecoveryTest, OnlyTheNewestOperationsButEveryPendingEntry) {
    auto cleanup = coordinator();
    const auto old = operation(State::running, 1);
    // These are created at 10 to 209, all newer than the running one at 1. They push it out of the
    // operations that recovery looks at, so it stays as it is, while its pending entry is still
    // found and settled.
    for (int i = 0; i < 200; ++i)
        operation(State::completed, 10 + i, Date{1000});
    pending(old, path("a.bin"));
    const auto report = cleanup.recoverInterruptedOperations();
    EXPECT_EQ(report.interruptedOperations, 0u);
    EXPECT_EQ(report.notMoved.size(), 1u);
    // Asking for 201 reaches the old operation, which comes last in the newest-first list.
    EXPECT_EQ(journal_->stored->recentOperations(201).back().state, State::running);
}

TEST_P(RecoveryTest, UnreadableJournalListsCountAsEmpty) {
    auto cleanup = coordinator();
    pending(operation(State::running, 1), path("a.bin"));
    // Set after the rows are saved. Recovery then sees nothing to settle and reports that, without
    // passing the error on.
    journal_->failReads = true;
    EXPECT_TRUE(cleanup.recoverInterruptedOperations().isEmpty());
}

// A put-back cut off is settled apart from cleanups: the launch speaks of a put-back, not of a
// cleanup, when nothing else was left unfinished.
TEST_P(RecoveryTest, APutBackCutOffIsSettledApartFromCleanups) {
    auto cleanup = coordinator(std::make_shared<FileManagerTrashService>());
    const auto done = operation(State::completed, 100, Date{101});
    // Each entry names a place in the Trash whether or not a file is there; the files made below
    // decide how it is settled.
    const auto beingPutBack = [&](const std::string& name) {
        auto entry = pending(done, path(name), data_ + "/Trash/files/" + name);
        entry.status = Status::restoring;
        journal_->stored->saveEntry(entry);
    };
    // Stopped before the move; after it; and gone from both places.
    fixture_.file("data/Trash/files/kept.bin", "in the Trash");
    beingPutBack("kept.bin");
    fixture_.file("home/back.bin", "back");
    beingPutBack("back.bin");
    beingPutBack("gone.bin");

    const auto report = cleanup.recoverInterruptedOperations();
    EXPECT_EQ(originals(report.leftInTrash), std::vector<std::string>{"kept.bin"});
    EXPECT_EQ(originals(report.putBack), std::vector<std::string>{"back.bin"});
    EXPECT_EQ(originals(report.putBackUnconfirmed), std::vector<std::string>{"gone.bin"});
    EXPECT_EQ(report.leftInTrash[0].status, Status::movedToTrash);
    EXPECT_EQ(report.putBack[0].status, Status::restored);
    EXPECT_EQ(report.putBackUnconfirmed[0].status, Status::needsVerification);
    EXPECT_TRUE(report.settledPutBacks());
    EXPECT_FALSE(report.settledCleanups());
    // The pending lists stay empty: a file found in the Trash during a put back means that it
    // never left, not that a cleanup moved it.
    EXPECT_TRUE(report.foundInTrash.empty() && report.needsVerification.empty());

    // A cleanup cut off beside one: both are told.
    beingPutBack("kept.bin");
    pending(operation(State::running, 200), path("a.bin"));
    const auto both = cleanup.recoverInterruptedOperations();
    EXPECT_TRUE(both.settledPutBacks());
    EXPECT_TRUE(both.settledCleanups());
}

INSTANTIATE_TEST_SUITE_P(Journals, RecoveryTest,
                         ::testing::Values(JournalStore::memory, JournalStore::sqlite), storeName);

} // namespace
} // namespace sorvik
