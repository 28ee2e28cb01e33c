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

    // Opens the store as a launch does and notes whether it told of a recovery, before anything
    // else can cut it off.
    void launch() const {
        SQLiteStore store(folder.path);
        const auto recovery = store.recovery();
        std::ostringstream line;
        if (!recovery)
            line << "quiet\n";
        else if (recovery->failure)
            line << "failed " << *recovery->failure << "\n";
        else
            line << "told " << recovery->entries << " " << recovery->restorable << " " << recovery->rowsLost
                 << " " << recovery->movedAside << "\n";
        const int fd = ::open(told.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        [[maybe_unused]] const auto wrote = ::write(fd, line.str().data(), line.str().size());
        ::close(fd);
    }

    // What the launches told, a line each.
    std::vector<std::string> toldLines() const {
        std::vector<std::string> lines;
        std::istringstream in(contents(told));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    void expectEveryRowIn(SQLiteStore& store) const {
        EXPECT_EQ(store.recentOperations(10), (std::vector{logged, stored.cleanup}));
        EXPECT_EQ(store.entriesForOperation(stored.cleanup.id), stored.entries);
        EXPECT_EQ(store.entriesForOperation(logged.id), loggedEntries);
    }

    // A last launch in this process: every row is in the file, the user was told once of a
    // recovery that counts them all, and the damaged file lies aside with its log.
    void expectSettled() const {
        SQLiteStore store(folder.path);
        auto lines = toldLines();
        if (const auto recovery = store.recovery())
            lines.push_back("told " + std::to_string(recovery->entries) + " " +
                            std::to_string(recovery->restorable) + " " + std::to_string(recovery->rowsLost) +
                            " " + recovery->movedAside);
        const auto aside = onlyFileStarting(data, "Sorvik.sqlite.bad-");
        const auto toldLine = "told 10 10 0 " + aside;
        EXPECT_EQ(std::ranges::count(lines, toldLine), 1) << ::testing::PrintToString(lines);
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
    const auto launch = [&] { files.launch(); };
    // The first cut with the plan written.
    for (int step = 1;; ++step) {
        files.restore(files.kept);
        const auto ending = killedAtStep::run(launch, step);
        if (ending == killedAtStep::Ending::cannotTrace)
            GTEST_SKIP() << "this machine does not let the tests trace a child process";
        ASSERT_EQ(ending, killedAtStep::Ending::killed) << "the launch never wrote a plan";
        if (fs::exists(files.folder.path + "-recovery"))
            break;
    }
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

} // namespace
} // namespace sorvik
