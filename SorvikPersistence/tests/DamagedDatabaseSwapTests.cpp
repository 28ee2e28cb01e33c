#include "DamagedDatabase.hpp"
#include "FailingReadOnlyReads.hpp"
#include "RawDatabase.hpp"
#include "SorvikCore/Json.hpp"
#include "SorvikPersistence/SQLiteError.hpp"
#include "SorvikPersistence/SQLiteStore.hpp"
#include "SorvikTestSupport/KilledAtStep.hpp"
#include "StoreRecords.hpp"

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace sorvik {
namespace {

using namespace sorvik::testing;
namespace fs = std::filesystem;

// The store's folder as a writer killed before a checkpoint leaves it, with a cleanup whose rows are
// only in the log, after pages of the file were damaged and an operation met the damage, marking
// the file to be checked at the next opening. Kept aside, so that each launch starts from it.
struct LoggedCleanupOnDamagedFile {
    StoreFolder folder;
    const std::string data = folder.fixture.path("data");
    const std::string kept = folder.fixture.path("kept");
    const std::string told = folder.fixture.path("told");
    const ScanAndCleanup stored{folder.path};
    const CleanupOperation logged = operation(20);
    std::vector<CleanupJournalEntry> loggedEntries;

    LoggedCleanupOnDamagedFile() {
        for (int index = 0; index < 7; ++index) {
            auto row = entry(logged.id, "/home/a/logged" + std::to_string(index), 21,
                             CleanupEntryStatus::movedToTrash);
            row.trashPath = "/home/a/.local/share/Trash/files/logged" + std::to_string(index);
            loggedEntries.push_back(row);
        }
        damagePages(folder.path, {nodeRootPage(folder.path)});
        const pid_t writer = ::fork();
        if (writer == 0) {
            SQLiteStore store(folder.path);
            store.saveOperation(logged);
            for (const auto& row : loggedEntries)
                store.saveEntry(row);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(writer, &status, 0);
        write(folder.path + "-check", "");
        fs::copy(data, kept, fs::copy_options::recursive);
    }

    void restore(const std::string& from) const {
        fs::remove_all(data);
        fs::copy(from, data, fs::copy_options::recursive);
        fs::permissions(data, fs::perms::owner_all);
        fs::remove(told);
    }

    // What a launch told: "quiet", "failed <why>", or "told" with the entries carried over, those
    // that can be put back, whether rows were lost, the operations carried over and where the
    // damaged file went.
    static std::string toldLine(const std::optional<SQLiteStore::Recovery>& recovery) {
        std::ostringstream line;
        if (!recovery)
            line << "quiet";
        else if (recovery->failure)
            line << "failed " << *recovery->failure;
        else
            line << "told " << recovery->entries << " " << recovery->restorable << " " << recovery->rowsLost
                 << " " << recovery->carriedOver.size() << " " << recovery->movedAside;
        return line.str();
    }

    // Opens the store as a launch does and notes whether it told of a recovery, before anything
    // else can cut it off.
    void launch() const {
        SQLiteStore store(folder.path);
        const auto line = toldLine(store.recovery()) + "\n";
        const int fd = ::open(told.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        [[maybe_unused]] const auto wrote = ::write(fd, line.data(), line.size());
        ::close(fd);
    }

    // Cuts the first launch off at the first of its steps after which `reached` holds. False when
    // this machine does not let the tests trace a child process.
    bool cutOffOnceReached(const std::function<bool()>& reached) const {
        for (int step = 1;; ++step) {
            restore(kept);
            const auto ending = killedAtStep::run([this] { launch(); }, step);
            if (ending == killedAtStep::Ending::cannotTrace)
                return false;
            if (ending != killedAtStep::Ending::killed) {
                ADD_FAILURE() << "the launch ended before it reached the state sought";
                return true;
            }
            if (reached())
                return true;
        }
    }

    // What the launches told, a line each, and what a last one in this process tells.
    std::vector<std::string> toldLines(const SQLiteStore& last) const {
        std::vector<std::string> lines;
        std::istringstream in(contents(told));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        lines.push_back(toldLine(last.recovery()));
        return lines;
    }

    void expectEveryRowIn(SQLiteStore& store) const {
        EXPECT_EQ(store.recentOperations(10), (std::vector{logged, stored.cleanup}));
        EXPECT_EQ(store.entriesForOperation(stored.cleanup.id), stored.entries);
        EXPECT_EQ(store.entriesForOperation(logged.id), loggedEntries);
    }

    // A last launch in this process: every row is in the file, the user was told once of a
    // recovery that counts them all and carried both operations over, and the damaged file lies
    // aside with its log.
    void expectSettled() const {
        SQLiteStore store(folder.path);
        const auto lines = toldLines(store);
        const auto aside = onlyFileStarting(data, "Sorvik.sqlite.bad-");
        EXPECT_EQ(std::ranges::count(lines, "told 10 10 0 2 " + aside), 1) << ::testing::PrintToString(lines);
        EXPECT_EQ(std::ranges::count_if(lines, [](const auto& line) { return line != "quiet"; }), 1)
            << ::testing::PrintToString(lines);
        expectEveryRowIn(store);
        EXPECT_EQ(RawDatabase(aside).integer("SELECT count(*) FROM cleanup_entry"), 10)
            << "the damaged file's log went aside with it";
        for (const auto* left : {"-fresh", "-recovery", "-check"})
            EXPECT_FALSE(fs::exists(folder.path + left)) << left;
    }
};

// Cut off after any of its steps, in the first launch or, once the fresh file is complete, in the
// one that finishes the swap, a recovery loses no row of the journal, the log's included.
TEST(DamagedDatabaseSwap, ARecoveryCutOffAfterAnyStepLosesNoRowAndIsToldOnce) {
    const LoggedCleanupOnDamagedFile files;
    ASSERT_GT(fs::file_size(files.folder.path + "-wal"), 0u) << "the newest rows are only in the log";
    const auto afterFirst = files.folder.fixture.path("after-first");
    const auto launch = [&] { files.launch(); };
    int swapsCutOff = 0;
    for (int first = 1;; ++first) {
        SCOPED_TRACE("the first launch cut off at step " + std::to_string(first));
        files.restore(files.kept);
        const auto ending = killedAtStep::run(launch, first);
        if (ending == killedAtStep::Ending::cannotTrace)
            GTEST_SKIP() << "this machine does not let the tests trace a child process";
        ASSERT_NE(ending, killedAtStep::Ending::failed);
        if (ending == killedAtStep::Ending::finished) {
            files.expectSettled();
            break;
        }
        if (!fs::exists(files.folder.path + "-recovery")) {
            files.expectSettled();
            continue;
        }
        ++swapsCutOff;
        const auto toldFirst = fs::exists(files.told) ? contents(files.told) : "";
        fs::remove_all(afterFirst);
        fs::copy(files.data, afterFirst, fs::copy_options::recursive);
        for (int second = 1;; ++second) {
            SCOPED_TRACE("the second launch cut off at step " + std::to_string(second));
            files.restore(afterFirst);
            write(files.told, toldFirst);
            const auto again = killedAtStep::run(launch, second);
            ASSERT_NE(again, killedAtStep::Ending::failed);
            files.expectSettled();
            if (again == killedAtStep::Ending::finished || ::testing::Test::HasFailure())
                break;
        }
        if (::testing::Test::HasFailure())
            return;
    }
    EXPECT_GT(swapsCutOff, 0) << "no cut fell between the fresh file's completion and its taking the place";
}

// A busy, unreadable or full file says nothing of the rows it holds: the recovery stops before
// anything moves, and the next opening, which can read it, carries every row over.
TEST(DamagedDatabaseSwap, AJournalUnreadableForAReasonOtherThanDamageLeavesEverythingInPlace) {
    const LoggedCleanupOnDamagedFile files;
    const auto damaged = contents(files.folder.path);
    const auto log = contents(files.folder.path + "-wal");
    {
        const FailingReadOnlyReads failing;
        SQLiteStore store(files.folder.path);
        ASSERT_TRUE(store.recovery());
        EXPECT_THAT(store.recovery()->failure.value_or(""), ::testing::HasSubstr("disk I/O error"));
        EXPECT_THROW(store.recentOperations(10), SQLiteError);
    }
    EXPECT_EQ(contents(files.folder.path), damaged);
    EXPECT_EQ(contents(files.folder.path + "-wal"), log);
    EXPECT_TRUE(fs::exists(files.folder.path + "-check"));
    for (const auto& name : names(files.data))
        EXPECT_EQ(name.find(".bad-"), std::string::npos) << name;
    EXPECT_FALSE(fs::exists(files.folder.path + "-fresh"));
    files.expectSettled();
}

// A step that fails, rather than being cut off, leaves the store refusing every call and the swap
// to the next opening: the complete fresh file is never given up.
TEST(DamagedDatabaseSwap, AStepThatFailsLeavesTheCompleteFreshFileForTheNextOpening) {
    const LoggedCleanupOnDamagedFile files;
    if (!files.cutOffOnceReached([&] { return fs::exists(files.folder.path + "-recovery"); }))
        GTEST_SKIP() << "this machine does not let the tests trace a child process";
    ASSERT_FALSE(::testing::Test::HasFailure());
    // Something takes the name the damaged file is to go to.
    const auto plan = Json::parse(contents(files.folder.path + "-recovery"));
    const auto aside = files.folder.path + plan.at("aside").get<std::string>();
    write(aside, "not ours");
    {
        SQLiteStore store(files.folder.path);
        ASSERT_TRUE(store.recovery());
        EXPECT_THAT(store.recovery()->failure.value_or(""), ::testing::HasSubstr("File exists"));
        EXPECT_THROW(store.recentOperations(10), SQLiteError);
    }
    EXPECT_TRUE(fs::exists(files.folder.path + "-fresh"));
    EXPECT_TRUE(fs::exists(files.folder.path + "-recovery"));
    fs::remove(aside);
    files.expectSettled();
}

// Things that are no plan, put in the plan's place.
const struct {
    const char* name;
    void (*place)(const std::string& plan);
} notPlans[] = {
    {"a folder", [](const std::string& plan) { fs::create_directories(plan + "/inside"); }},
    {"a file larger than any plan",
     [](const std::string& plan) {
         write(plan, R"({"aside": ".bad-1", "note": ")" + std::string(70'000, 'n'));
     }},
    {"text that is no plan", [](const std::string& plan) { write(plan, "not a plan"); }},
};

// Beside an intact store, what is no plan is passed over and moved aside, there being no swap to
// finish: the store opens with its history at this launch and the next.
TEST(DamagedDatabaseSwap, WhatIsNoPlanBesideAnIntactStoreIsMovedAsideAndTheStoreOpens) {
    for (const auto& notPlan : notPlans) {
        SCOPED_TRACE(notPlan.name);
        StoreFolder folder;
        const ScanAndCleanup stored(folder.path);
        const auto plan = folder.path + "-recovery";
        notPlan.place(plan);
        // What the folder holds, or the file's bytes.
        const auto held = [](const std::string& path) {
            return fs::is_directory(path) ? names(path) : std::vector{contents(path)};
        };
        const auto kind = fs::symlink_status(plan).type();
        const auto was = held(plan);
        for (const auto* launch : {"the first launch", "the next"}) {
            SCOPED_TRACE(launch);
            SQLiteStore store(folder.path);
            EXPECT_FALSE(store.recovery());
            stored.expectJournalIn(store);
            EXPECT_EQ(store.loadSession(stored.saved.id), stored.saved);
        }
        EXPECT_FALSE(fs::exists(fs::symlink_status(plan)));
        const auto aside = onlyFileStarting(folder.fixture.path("data"), "Sorvik.sqlite-recovery.bad-");
        EXPECT_EQ(fs::symlink_status(aside).type(), kind);
        EXPECT_EQ(held(aside), was);
    }
}

// How many of the journal's entries the file holds; none when it cannot be read.
std::optional<std::int64_t> entriesIn(const std::string& path) {
    try {
        return RawDatabase(path).integer("SELECT count(*) FROM cleanup_entry");
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The damaged file's log went aside, then its plan became something that is no plan: the fresh
// file, which alone holds the log's rows, is kept aside rather than built anew, and the user is told
// that some of the history could not be read, once. Cut off after any step of the opening that
// finds the plan lost, the next loses no more.
TEST(DamagedDatabaseSwap, APlanLostAfterTheLogWentAsideDeletesNoFileThatHoldsRowsAndIsTold) {
    const LoggedCleanupOnDamagedFile files;
    const auto launch = [&] { files.launch(); };
    const auto logAside = files.folder.fixture.path("log-aside");
    const auto planPath = files.folder.path + "-recovery";
    std::string movedLog;
    const auto logAloneAside = [&] {
        if (!fs::exists(planPath))
            return false;
        movedLog =
            files.folder.path + Json::parse(contents(planPath)).at("aside").get<std::string>() + "-wal";
        return fs::exists(movedLog) && fs::exists(files.folder.path);
    };
    if (!files.cutOffOnceReached(logAloneAside))
        GTEST_SKIP() << "this machine does not let the tests trace a child process";
    ASSERT_FALSE(::testing::Test::HasFailure());
    ASSERT_TRUE(fs::exists(files.folder.path + "-fresh"));
    ASSERT_EQ(entriesIn(files.folder.path + "-fresh"), 10) << "the fresh file holds the log's rows";
    fs::copy(files.data, logAside, fs::copy_options::recursive);
    const auto log = contents(movedLog);

    for (const auto& notPlan : notPlans) {
        for (int step = 1;; ++step) {
            SCOPED_TRACE(std::string(notPlan.name) + ", the opening cut off at step " + std::to_string(step));
            files.restore(logAside);
            fs::remove(planPath);
            notPlan.place(planPath);
            const auto ending = killedAtStep::run(launch, step);
            ASSERT_NE(ending, killedAtStep::Ending::failed);

            SQLiteStore store(files.folder.path);
            const auto lines = files.toldLines(store);
            EXPECT_EQ(std::ranges::count_if(lines, [](const auto& line) { return line != "quiet"; }), 1)
                << ::testing::PrintToString(lines);
            EXPECT_EQ(std::ranges::count_if(
                          lines, [](const auto& line) { return line.starts_with("told 3 3 1 1 "); }),
                      1)
                << ::testing::PrintToString(lines);
            files.stored.expectJournalIn(store);
            EXPECT_EQ(contents(movedLog), log) << "the log moved aside is kept";
            std::vector<std::optional<std::int64_t>> kept;
            for (const auto& name : names(files.data))
                if (name.starts_with("Sorvik.sqlite-fresh.bad-"))
                    kept.push_back(entriesIn(files.folder.fixture.path("data/" + name)));
            EXPECT_THAT(kept, ::testing::Contains(10)) << "the fresh file with the log's rows is kept";
            for (const auto* left : {"-fresh", "-recovery", "-check"})
                EXPECT_FALSE(fs::exists(fs::symlink_status(files.folder.path + left))) << left;
            if (ending == killedAtStep::Ending::finished || ::testing::Test::HasFailure())
                break;
        }
    }
}

} // namespace
} // namespace sorvik
