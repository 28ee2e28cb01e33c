// A cleanup of a few hundred items killed with SIGKILL at many points of its run, each followed by
// the recovery of the next start: every item must be in its place or in the Trash with an entry
// whose put back gives it back byte for byte.
#include "CleanupTestSupport.hpp"
#include "SorvikCleanup/CleanupCoordinator.hpp"
#include "SorvikCleanup/FileManagerTrashService.hpp"
#include "SorvikCleanup/LiveCleanupFileSystem.hpp"
#include "SorvikCleanup/TrashPutBack.hpp"
#include "SorvikPersistence/SQLiteStore.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace sorvik {
namespace {

namespace fs = std::filesystem;
using Status = CleanupEntryStatus;

constexpr std::size_t itemCount = 200;
// Journal writes and Trash steps of one item: pending, place reserved, place recorded, moved, outcome.
constexpr std::size_t stepsPerItem = 5;
// Of one put back: being put back, before the move, moved, its ".trashinfo" gone, restored.
constexpr std::size_t putBackSteps = 5;

// Counts the steps of a run and kills the process at the chosen one.
struct KillSwitch {
    std::size_t stepsLeft = 0; // 0: never
    void step() {
        if (stepsLeft != 0 && --stepsLeft == 0)
            ::raise(SIGKILL);
    }
};

// The live Trash with a step after the item's place is reserved and after the item has moved, and
// in a put back before the move, after it and after its ".trashinfo" is gone.
class SteppingTrash final : public TrashService {
public:
    explicit SteppingTrash(KillSwitch& kill) : kill_(kill) {}
    std::optional<std::string> moveToTrash(const ItemLocation& item, const Reserved& reserved) override {
        auto moved = live_.moveToTrash(item, [&](const std::string& trashPath) {
            kill_.step();
            reserved(trashPath);
        });
        kill_.step();
        return moved;
    }
    // The live put back's two steps, the move and the removal of the ".trashinfo" that no longer
    // has an item, with a step between them.
    void restore(const std::string& trashPath, const std::string& originalPath,
                 const std::optional<FolderIdentity>& originalFolder) override {
        kill_.step();
        TrashPutBack::move(trashPath, originalPath, originalFolder);
        kill_.step();
        live_.releaseReservations(originalPath);
        kill_.step();
    }
    void releaseReservations(const std::string& originalPath) override {
        live_.releaseReservations(originalPath);
    }
    std::string trashFolderURL() const override { return live_.trashFolderURL(); }

private:
    FileManagerTrashService live_;
    KillSwitch& kill_;
};

// The database journal with a step after each write, once the write is in the file.
class SteppingJournal final : public CleanupJournalRepository {
public:
    SteppingJournal(const std::string& path, KillSwitch& kill) : store_(path), kill_(kill) {}
    void saveOperation(const CleanupOperation& operation) override {
        store_.saveOperation(operation);
        kill_.step();
    }
    void updateOperation(const CleanupOperation& operation) override {
        store_.updateOperation(operation);
        kill_.step();
    }
    void saveEntry(const CleanupJournalEntry& entry) override {
        store_.saveEntry(entry);
        kill_.step();
    }
    std::vector<CleanupOperation> recentOperations(std::size_t limit) override {
        return store_.recentOperations(limit);
    }
    std::vector<CleanupJournalEntry> entriesForOperation(const Uuid& id) override {
        return store_.entriesForOperation(id);
    }
    std::vector<CleanupJournalEntry> entriesWithStatus(CleanupEntryStatus status) override {
        return store_.entriesWithStatus(status);
    }

private:
    SQLiteStore store_;
    KillSwitch& kill_;
};

// Every file below a path with its bytes; a file maps to itself under the key "".
std::map<std::string, std::string> snapshot(const std::string& path) {
    std::map<std::string, std::string> files;
    const auto readFile = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    };
    if (!fs::is_directory(fs::symlink_status(path)))
        return {{"", readFile(path)}};
    for (const auto& entry : fs::recursive_directory_iterator(path))
        files[fs::relative(entry.path(), path).string()] =
            entry.is_regular_file() ? readFile(entry.path()) : std::string("<folder>");
    return files;
}

class CleanupCrashSafetyTest : public ::testing::Test {
protected:
    CleanupCrashSafetyTest()
        : fixture_("crash", fs::exists("/dev/shm") ? std::optional<fs::path>("/dev/shm") : std::nullopt),
          dataHome_(fixture_.path("data")) {}

    // A fresh tree of files and folders of varied sizes, with the plan that moves all of them.
    CleanupPlan prepare(int round, std::size_t count = itemCount) {
        fs::remove_all(fixture_.path("home"));
        fs::remove_all(fixture_.path("data"));
        fs::remove_all(fixture_.path("database"));
        expected_.clear();
        std::vector<CleanupRequestItem> requests;
        for (std::size_t i = 0; i < count; ++i) {
            const auto name = "item " + std::to_string(i) + (i % 7 == 0 ? "" : ".bin");
            const auto seed = static_cast<std::uint8_t>(i + round);
            if (i % 7 == 0) {
                fixture_.patternFile("home/" + name + "/inner/a", seed, 300 + i);
                fixture_.file("home/" + name + "/b", std::to_string(i));
            } else {
                fixture_.patternFile("home/" + name, seed, 100 + 37 * i);
            }
            const auto path = fixture_.path("home/" + name);
            expected_[path] = snapshot(path);
            requests.push_back(
                testing::request(path, fixture_.path("home"), {.bytes = 10'000 - std::int64_t(i)}));
        }
        return planner().plan(requests, {});
    }

    CleanupPlanner planner() const {
        return CleanupPlanner(ProtectedPathPolicy(fixture_.path("home"), {}),
                              std::make_shared<LiveCleanupFileSystem>());
    }
    // The database a run writes its journal to, with its write-ahead log beside it.
    std::string databasePath() const { return fixture_.path("database/Sorvik.sqlite"); }

    // Runs the plan in a child process that dies at the given step (0: runs to the end), or after
    // the given delay. Returns whether the child was killed.
    bool runChild(const CleanupPlan& plan, std::size_t killAtStep,
                  std::optional<std::chrono::microseconds> delay) {
        const pid_t child = ::fork();
        if (child == 0) {
            KillSwitch kill{killAtStep};
            CleanupCoordinator coordinator(planner(), std::make_shared<SteppingTrash>(kill),
                                           std::make_shared<SteppingJournal>(databasePath(), kill));
            coordinator.execute(plan, false, {}, [](std::size_t, std::size_t) {});
            ::_exit(0);
        }
        if (delay) {
            std::this_thread::sleep_for(*delay);
            ::kill(child, SIGKILL);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    // Puts back every item a complete run moved, in a child process that dies at the given step.
    bool putBackInChild(std::size_t killAtStep) {
        const pid_t child = ::fork();
        if (child == 0) {
            KillSwitch kill{killAtStep};
            const auto journal = std::make_shared<SteppingJournal>(databasePath(), kill);
            CleanupCoordinator coordinator(planner(), std::make_shared<SteppingTrash>(kill), journal);
            for (const auto& entry : journal->entriesWithStatus(Status::movedToTrash))
                coordinator.restore(entry);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    // The next start: the database opened afresh, recovery, then every item is in place or put
    // back from the Trash intact.
    void recoverAndCheck(const std::string& label) {
        const auto journal = std::make_shared<SQLiteStore>(databasePath());
        CleanupCoordinator coordinator(planner(), std::make_shared<FileManagerTrashService>(), journal);
        const auto report = coordinator.recoverInterruptedOperations();
        EXPECT_TRUE(report.needsVerification.empty()) << label;
        EXPECT_TRUE(report.putBackUnconfirmed.empty()) << label;
        EXPECT_TRUE(journal->entriesWithStatus(Status::pending).empty()) << label;
        EXPECT_TRUE(journal->entriesWithStatus(Status::restoring).empty()) << label;
        // No ".trashinfo" is left without its item.
        const auto trash = fixture_.path("data/Trash");
        if (fs::exists(trash + "/info")) {
            for (const auto& info : fs::directory_iterator(trash + "/info"))
                EXPECT_TRUE(fs::exists(trash + "/files/" + info.path().stem().string()))
                    << label << ": " << info.path().filename();
        }
        std::map<std::string, CleanupJournalEntry> moved;
        for (const auto& entry : journal->entriesWithStatus(Status::movedToTrash))
            moved.emplace(entry.originalPath, entry);
        for (const auto& [path, contents] : expected_) {
            std::error_code error;
            if (fs::exists(fs::symlink_status(path, error))) {
                EXPECT_EQ(moved.count(path), 0u) << label << ": in place and in the Trash: " << path;
                EXPECT_EQ(snapshot(path), contents) << label << ": changed in place: " << path;
                continue;
            }
            const auto entry = moved.find(path);
            if (entry == moved.end()) {
                ADD_FAILURE() << label << ": lost: " << path;
                continue;
            }
            const auto result = coordinator.restore(entry->second);
            EXPECT_TRUE(std::holds_alternative<CleanupJournalEntry>(result))
                << label << ": cannot put back " << path;
            EXPECT_EQ(snapshot(path), contents) << label << ": not restored intact: " << path;
        }
    }

    FixtureBuilder fixture_;
    testing::ScopedDataHome dataHome_;
    std::map<std::string, std::map<std::string, std::string>> expected_;
};

TEST_F(CleanupCrashSafetyTest, KilledAtAnyPointNothingIsLost) {
    // A run to the end first: it fixes the number of steps and how long a run takes.
    auto plan = prepare(0);
    ASSERT_EQ(plan.items.size(), itemCount);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_FALSE(runChild(plan, 0, std::nullopt));
    const auto runTime =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    recoverAndCheck("complete run");

    // Each kind of step, spread over the run: after the operation, after an item's pending entry,
    // after its place is reserved, after the place is recorded, after the move, after the outcome.
    std::vector<std::size_t> steps{1};
    for (std::size_t i = 0; i < 60; ++i)
        steps.push_back(2 + stepsPerItem * (i * itemCount / 60) + i % stepsPerItem);
    int round = 1;
    for (const auto step : steps) {
        plan = prepare(round++);
        EXPECT_TRUE(runChild(plan, step, std::nullopt)) << "step " << step << " was never reached";
        recoverAndCheck("killed at step " + std::to_string(step));
        if (HasFailure())
            return;
    }

    // And at moments no step chooses.
    std::mt19937 random(2024);
    std::uniform_int_distribution<std::int64_t> moment(0, runTime.count());
    for (int i = 0; i < 10; ++i) {
        plan = prepare(round++);
        const std::chrono::microseconds delay(moment(random));
        runChild(plan, 0, delay);
        recoverAndCheck("killed after " + std::to_string(delay.count()) + " µs");
        if (HasFailure())
            return;
    }
}

TEST_F(CleanupCrashSafetyTest, APutBackKilledAtAnyStepLeavesJournalTrashAndDiskAgreeing) {
    // Every step of every put back of a smaller run: folders and files, the first and the last.
    constexpr std::size_t count = 6;
    int round = 0;
    for (std::size_t step = 1; step <= count * putBackSteps; ++step) {
        const auto plan = prepare(round++, count);
        ASSERT_FALSE(runChild(plan, 0, std::nullopt));
        EXPECT_TRUE(putBackInChild(step)) << "step " << step << " was never reached";
        recoverAndCheck("put back killed at step " + std::to_string(step));
        if (HasFailure())
            return;
    }
}

} // namespace
} // namespace sorvik
