#include "DamagedDatabase.hpp"
#include "FailingReadOnlyReads.hpp"
#include "RawDatabase.hpp"
#include "SorvikCore/Json.hpp"
#include "SorvikCore/UniqueFd.hpp"
#include "SorvikPersistence/SQLiteError.hpp"
#include "SorvikPersistence/SQLiteStore.hpp"
#include "SorvikTestSupport/KilledAtStep.hpp"
#include "SorvikTestSupport/Unprivileged.hpp"
#include "StoreRecords.hpp"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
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

// Something put in the plan's place.
struct Placed {
    const char* name;
    void (*place)(const std::string& plan);
};

// Things that are no plan.
const Placed notPlans[] = {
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

// The store's folder as a launch cut off in the middle of a swap leaves it: the damaged file's log
// moved aside, the damaged file still in its place and the complete fresh file beside it, which
// alone holds the log's rows. Kept aside, so that each launch starts from it.
struct LogAloneAside {
    const LoggedCleanupOnDamagedFile files;
    const std::string kept = files.folder.fixture.path("log-aside");
    const std::string plan = files.folder.path + "-recovery";
    std::string movedLog;
    std::string log;

    // False when this machine does not let the tests trace a child process.
    bool reached() {
        const auto logAloneAside = [&] {
            if (!fs::exists(plan))
                return false;
            movedLog =
                files.folder.path + Json::parse(contents(plan)).at("aside").get<std::string>() + "-wal";
            return fs::exists(movedLog) && fs::exists(files.folder.path);
        };
        if (!files.cutOffOnceReached(logAloneAside))
            return false;
        EXPECT_TRUE(fs::exists(files.folder.path + "-fresh"));
        EXPECT_EQ(entriesIn(files.folder.path + "-fresh"), 10) << "the fresh file holds the log's rows";
        fs::copy(files.data, kept, fs::copy_options::recursive);
        log = contents(movedLog);
        return true;
    }

    // Starts from the state kept, with `placed` in the plan's place.
    void restore(const Placed& placed) const {
        files.restore(kept);
        fs::remove(plan);
        placed.place(plan);
    }

    // After the launches that told `lines`, a line each: the user was told once that some of the
    // history could not be read, the log moved aside and a fresh file that holds its rows are kept,
    // and no swap is left under way.
    void expectKept(const std::vector<std::string>& lines) const {
        EXPECT_EQ(std::ranges::count_if(lines, [](const auto& line) { return line != "quiet"; }), 1)
            << ::testing::PrintToString(lines);
        EXPECT_EQ(
            std::ranges::count_if(lines, [](const auto& line) { return line.starts_with("told 3 3 1 1 "); }),
            1)
            << ::testing::PrintToString(lines);
        EXPECT_EQ(contents(movedLog), log) << "the log moved aside is kept";
        std::vector<std::optional<std::int64_t>> fresh;
        for (const auto& name : names(files.data))
            if (name.starts_with("Sorvik.sqlite-fresh.bad-"))
                fresh.push_back(entriesIn(files.folder.fixture.path("data/" + name)));
        EXPECT_THAT(fresh, ::testing::Contains(10)) << "the fresh file with the log's rows is kept";
        for (const auto* left : {"-fresh", "-recovery", "-check"})
            EXPECT_FALSE(fs::exists(fs::symlink_status(files.folder.path + left))) << left;
    }
};

// The damaged file's log went aside, then its plan went or became something that is no plan: the
// fresh file, which alone holds the log's rows, is kept aside rather than built anew from the
// damaged file left without its log, and the user is told that some of the history could not be
// read, once. Cut off after any step of the opening that finds the plan lost, the next loses no
// more.
TEST(DamagedDatabaseSwap, APlanLostAfterTheLogWentAsideDeletesNoFileThatHoldsRowsAndIsTold) {
    LogAloneAside state;
    if (!state.reached())
        GTEST_SKIP() << "this machine does not let the tests trace a child process";
    ASSERT_FALSE(::testing::Test::HasFailure());
    std::vector<Placed> lost(std::begin(notPlans), std::end(notPlans));
    lost.push_back({"nothing", [](const std::string&) {}});

    for (const auto& placed : lost) {
        for (int step = 1;; ++step) {
            SCOPED_TRACE(std::string(placed.name) + ", the opening cut off at step " + std::to_string(step));
            state.restore(placed);
            const auto ending = killedAtStep::run([&] { state.files.launch(); }, step);
            ASSERT_NE(ending, killedAtStep::Ending::failed);

            SQLiteStore store(state.files.folder.path);
            state.expectKept(state.files.toldLines(store));
            state.files.stored.expectJournalIn(store);
            if (ending == killedAtStep::Ending::finished || ::testing::Test::HasFailure())
                break;
        }
    }
}

// A socket bound at `path`, which stays when its descriptor is closed.
void placeSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof(address.sun_path)) << path;
    path.copy(address.sun_path, path.size());
    const UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    ASSERT_TRUE(socket);
    ASSERT_EQ(::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0)
        << std::strerror(errno);
}

// Things the user cannot read as a plan, made by hand: our plan is always written readable by the
// user, so none of them is ours.
const Placed unreadablePlans[] = {
    {"a socket", placeSocket},
    {"a file the user may not read",
     [](const std::string& plan) {
         write(plan, R"({"aside": ".bad-1", "note": {}})");
         fs::permissions(plan, fs::perms::none);
     }},
    {"a folder the user may not enter",
     [](const std::string& plan) {
         fs::create_directories(plan + "/inside");
         fs::permissions(plan, fs::perms::none);
     }},
};

// Gives the store's folder and everything in it to the user the tests drop to, as that user's own
// files. Without root the files already are the user's.
void giveToUser(const StoreFolder& folder) {
    if (::geteuid() != 0)
        return;
    ::chmod(folder.fixture.path("").c_str(), 0755);
    const auto data = folder.fixture.path("data");
    const auto give = [](const fs::path& path) {
        ASSERT_EQ(::lchown(path.c_str(), unprivileged::userID, unprivileged::userID), 0) << path;
    };
    give(data);
    for (const auto& item : fs::recursive_directory_iterator(data))
        give(item.path());
}

// Gives back the permissions of what was moved aside from the plan's place, so that the folder can
// be removed without root.
void giveBackAside(const std::string& data) {
    for (const auto& name : names(data))
        if (name.starts_with("Sorvik.sqlite-recovery.bad-"))
            fs::permissions(data + "/" + name, fs::perms::owner_all);
}

// What `work` returns, run as the user; none when the tests cannot drop to an unprivileged user.
std::optional<std::string> asUser(const std::function<std::string()>& work) {
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0)
        return std::nullopt;
    const UniqueFd reading(ends[0]);
    UniqueFd writing(ends[1]);
    // Less than a pipe holds, so that the child never waits for the parent.
    const int result = unprivileged::run([&] {
        const auto found = work();
        return ::write(writing.get(), found.data(), found.size()) == static_cast<ssize_t>(found.size()) ? 0
                                                                                                        : 1;
    });
    writing.reset();
    if (result == unprivileged::failedToRun)
        return std::nullopt;
    std::string found(64 * 1024, '\0');
    const auto got = ::read(reading.get(), found.data(), found.size());
    found.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return found;
}

// Opens the store twice, as two launches do: what each told, a line each, followed by what was
// amiss with the history it gave back, if anything was.
std::string launchTwice(const std::string& path, const ScanAndCleanup& stored) {
    std::string lines;
    for (int launch = 0; launch < 2; ++launch) {
        SQLiteStore store(path);
        lines += LoggedCleanupOnDamagedFile::toldLine(store.recovery());
        try {
            if (store.recentOperations(10) != std::vector{stored.cleanup} ||
                store.entriesForOperation(stored.cleanup.id) != stored.entries)
                lines += ", without its history";
        } catch (const std::exception& error) {
            lines += std::string(", refusing: ") + error.what();
        }
        lines += "\n";
    }
    return lines;
}

// Opened as the user, what the user cannot read in the plan's place is passed over as what is no
// plan is: beside an intact store it is moved aside, and the store opens with its history at the
// first launch and the next, neither telling of damage.
TEST(DamagedDatabaseSwap, WhatTheUserCannotReadInThePlansPlaceBesideAnIntactStoreIsMovedAside) {
    for (const auto& placed : unreadablePlans) {
        SCOPED_TRACE(placed.name);
        StoreFolder folder;
        const ScanAndCleanup stored(folder.path);
        const auto plan = folder.path + "-recovery";
        placed.place(plan);
        const auto kind = fs::symlink_status(plan).type();
        giveToUser(folder);
        const auto told = asUser([&] { return launchTwice(folder.path, stored); });
        if (!told)
            GTEST_SKIP() << "cannot run as an unprivileged user here";
        EXPECT_EQ(*told, "quiet\nquiet\n");
        EXPECT_FALSE(fs::exists(fs::symlink_status(plan)));
        const auto aside = onlyFileStarting(folder.fixture.path("data"), "Sorvik.sqlite-recovery.bad-");
        EXPECT_EQ(fs::symlink_status(aside).type(), kind);
        giveBackAside(folder.fixture.path("data"));
    }
}

// Opened as the user while a swap was under way, with the damaged file's log aside, what the user
// cannot read in the plan's place is kept as what is no plan is: the fresh file goes aside rather
// than being built anew, and the user is told once that some of the history could not be read.
TEST(DamagedDatabaseSwap, WhatTheUserCannotReadInThePlansPlaceWhileASwapWasUnderWayKeepsTheFreshFile) {
    LogAloneAside state;
    if (!state.reached())
        GTEST_SKIP() << "this machine does not let the tests trace a child process";
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto& files = state.files;
    for (const auto& placed : unreadablePlans) {
        SCOPED_TRACE(placed.name);
        state.restore(placed);
        giveToUser(files.folder);
        const auto told = asUser([&] { return launchTwice(files.folder.path, files.stored); });
        if (!told)
            GTEST_SKIP() << "cannot run as an unprivileged user here";
        std::vector<std::string> lines;
        std::istringstream in(*told);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        EXPECT_EQ(lines.size(), 2u);
        state.expectKept(lines);
        giveBackAside(files.data);
    }
}

} // namespace
} // namespace sorvik
