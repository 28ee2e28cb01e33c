/*
 * Opens the store on new, older, newer, foreign and damaged files and checks what becomes of the
 * file, its folder and the cleanup journal in it. Damage is made on disk through helpers and
 * second connections, and a store then meets it at its opening or in a later read. The tests
 * follow a recovery by its traces: a "-check" file marks damage still to be settled, "-fresh" is
 * the replacement before it is in place, and ".bad-" names the damaged file moved aside. They
 * compare these with what recovery(), the listener and the notice report.
 */
#include "DamagedDatabase.hpp"
#include "NamedPipe.hpp"
#include "RawDatabase.hpp"
#include "SorvikCore/StoredFile.hpp"
#include "SorvikPersistence/SQLiteError.hpp"
#include "SorvikTestSupport/OwnMountNamespace.hpp"
#include "SorvikTestSupport/PipeWatchdog.hpp"
#include "StoreRecords.hpp"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iostream>
#include <set>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sorvik {
namespace {

using namespace sorvik::testing;
namespace fs = std::filesystem;

// A store that can keep and give back a session is a working one.
void expectUsable(SQLiteStore& store) {
    const auto saved = session(100);
    store.saveSession(saved);
    EXPECT_EQ(store.loadSession(saved.id), saved);
}

TEST(SQLiteStoreOpening, NewFileHoldsTheSchemaAtVersionOneInWriteAheadMode) {
    StoreFolder folder;
    {
        SQLiteStore store(folder.path);
        EXPECT_EQ(store.path(), folder.path);
    }
    RawDatabase raw(folder.path);
    EXPECT_EQ(raw.column("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
              (std::vector<std::string>{"cleanup_entry", "cleanup_operation", "file_hash", "scan_issue",
                                        "scan_node", "scan_session"}));
    // Indexes that SQLite makes itself for primary keys and unique constraints have no SQL text,
    // so the condition leaves the two that the schema declares.
    EXPECT_EQ(
        raw.column("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name"),
        (std::vector<std::string>{"cleanup_entry_operation", "cleanup_entry_status"}));
    EXPECT_EQ(raw.integer("PRAGMA user_version"), 1);
    // Write-ahead mode is recorded in the file itself, so this second connection finds it without
    // having set it.
    EXPECT_EQ(raw.text("PRAGMA journal_mode"), "wal");
    EXPECT_THAT(raw.text("SELECT sql FROM sqlite_master WHERE name = 'scan_node'"),
                ::testing::EndsWith("WITHOUT ROWID"));
}

TEST(SQLiteStoreOpening, DataFolderIsCreatedPrivateAndAnExistingOneKeepsItsMode) {
    StoreFolder folder;
    { SQLiteStore store(folder.path); }
    struct stat info {};
    ASSERT_EQ(::stat(folder.fixture.path("data").c_str(), &info), 0);
    // The mask drops the file type and keeps the permission bits together with the set-ID and
    // sticky bits, so an added special bit would show too.
    EXPECT_EQ(info.st_mode & 07777, 0700u);

    // A folder such as /tmp: others can write to it, so nothing is stored there and nothing changes.
    const struct {
        const char* name;
        mode_t mode;
        bool opens;
    } cases[] = {{"temporary", 01777, false}, {"team", 0770, false}, {"readable", 0755, true}};
    // With 0755 others can read the folder but not write to it, and the store opens. 0770 lets the
    // group write and 01777 everyone; the sticky bit of the latter does not make it acceptable.
    for (const auto& [name, mode, opens] : cases) {
        folder.fixture.directory(name);
        const auto shared = folder.fixture.path(name);
        // The mode is set by chmod because the umask can take bits away from a mode given when a
        // folder is created.
        ASSERT_EQ(::chmod(shared.c_str(), mode), 0);
        if (opens)
            SQLiteStore(shared + "/Sorvik.sqlite");
        else
            EXPECT_THROW(SQLiteStore(shared + "/Sorvik.sqlite"), std::system_error) << name;
        // Checked after both outcomes: the store does not tighten a folder it did not create, and
        // a refused opening leaves no database file in it.
        ASSERT_EQ(::stat(shared.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, mode) << name;
        EXPECT_EQ(fs::exists(shared + "/Sorvik.sqlite"), opens) << name;
    }

    // The link leads to the folder that was accepted above under its own name, so the refusal
    // comes from the link and not from the folder's mode.
    folder.fixture.symbolicLink("link", folder.fixture.path("readable"));
    EXPECT_THROW(SQLiteStore(folder.fixture.path("link/Other.sqlite")), std::system_error);
    EXPECT_FALSE(fs::exists(folder.fixture.path("readable/Other.sqlite")));
}

TEST(SQLiteStoreOpening, ReopeningKeepsTheDataAndDoesNotRunTheSchemaAgain) {
    StoreFolder folder;
    const auto saved = session(5);
    { SQLiteStore(folder.path).saveSession(saved); }
    // Dropping the table leaves the schema version at 1, so the next opening has no reason to
    // create tables and the gap shows in the first read that needs it.
    RawDatabase(folder.path).execute("DROP TABLE file_hash");

    SQLiteStore store(folder.path);
    EXPECT_EQ(store.loadSession(saved.id), saved);
    const std::string path = "/a";
    try {
        store.loadRecords(std::span(&path, 1));
        ADD_FAILURE() << "a missing table is not repaired";
    } catch (const SQLiteError& error) {
        EXPECT_EQ(error, SQLiteError::statementFailed("no such table: file_hash"));
    }
}

TEST(SQLiteStoreOpening, NewerSchemaVersionIsRefusedAndLeftUntouched) {
    for (const bool withLog : {false, true}) {
        StoreFolder folder;
        folder.createFolder();
        {
            RawDatabase raw(folder.path);
            raw.execute(withLog ? "PRAGMA journal_mode = WAL" : "PRAGMA journal_mode = DELETE");
            raw.execute("CREATE TABLE future (x); INSERT INTO future VALUES (1); PRAGMA user_version = 7;");
            // Normally the last connection to close folds the log into the file and deletes it.
            // Keeping the log gives the second round a file whose newest changes are still outside
            // it.
            if (withLog)
                raw.leaveLogOnClose();
        }
        const auto before = contents(folder.path);
        const auto filesBefore = names(folder.fixture.path("data"));
        try {
            SQLiteStore store(folder.path);
            ADD_FAILURE() << "opened a newer database";
        } catch (const SQLiteError& error) {
            EXPECT_EQ(error.which(), SQLiteError::Case::openFailed);
            EXPECT_THAT(error.message(), ::testing::HasSubstr("newer version of Sorvik"));
        }
        // The bytes are compared and not just the version, since opening a database for writing
        // can change its header, for instance through a switch of the journal mode.
        EXPECT_EQ(contents(folder.path), before) << "log " << withLog;
        // Reading a file in write-ahead mode can put a shared-memory file beside it, so the list
        // of names is compared only in the round without a log.
        if (withLog)
            EXPECT_TRUE(fs::exists(folder.path + "-wal")) << "the log is not folded into the file";
        else
            EXPECT_EQ(names(folder.fixture.path("data")), filesBefore);
    }
}

TEST(SQLiteStoreOpening, FileThatIsNoDatabaseIsMovedAsideAndAFreshOneCreated) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"text", "These are my notes, not a database.\n"},
        {"garbage header", std::string(8192, '\x5a')},
    };
    // Neither content begins with SQLite's header string, so no table can be read from it. What is
    // moved aside has to keep its bytes, as it may be a file of the user's.
    for (const auto& [name, bytes] : cases) {
        StoreFolder folder;
        folder.createFolder();
        write(folder.path, bytes);
        // The log has to move along with its file under the matching name. Left behind, it would
        // lie where SQLite looks for the log of the fresh database.
        write(folder.path + "-wal", "a log that belongs to the damaged file");
        SQLiteStore store(folder.path);
        expectUsable(store);

        const auto data = fs::path(folder.fixture.path("data"));
        const auto aside = onlyFileStarting(data, "Sorvik.sqlite.bad-");
        EXPECT_EQ(contents(aside), bytes) << name;
        EXPECT_EQ(contents(aside + "-wal"), "a log that belongs to the damaged file") << "beside its file";
        ASSERT_TRUE(store.recovery()) << name;
        EXPECT_EQ(store.recovery()->movedAside, aside);
        EXPECT_FALSE(store.recovery()->journalRead) << "nothing of it can be read";
        EXPECT_THAT(SQLiteStore::describe(*store.recovery()),
                    ::testing::AllOf(::testing::HasSubstr(aside),
                                     ::testing::HasSubstr("where the file manager can put it back")));
    }
}

// Builds a recovery for the tests of the wording, without touching a disk. The entries outnumber
// the restorable ones by 30, so with 2 restorable a notice that counted the wrong field would say
// 32 items.
SQLiteStore::Recovery carriedOver(bool journalRead, std::size_t restorable, bool rowsLost) {
    SQLiteStore::Recovery recovery;
    recovery.movedAside = "/data/Sorvik.sqlite.bad-1";
    recovery.journalRead = journalRead;
    recovery.operations = 1;
    recovery.entries = restorable + 30;
    recovery.restorable = restorable;
    recovery.rowsLost = rowsLost;
    return recovery;
}

TEST(SQLiteStoreOpening, TheRecoveryNoticeCountsWhatCanBePutBackAndSaysWhenNoneOfItCouldBeRead) {
    // Two cases expect this text: the journal's tables could not be read, or they were read with
    // rows lost and none left to put back. In the second, a count of 0 would suggest that nothing
    // waits in the Trash.
    constexpr const char* lost =
        "A new one was started, but the history of earlier cleanups could not be read "
        "from the damaged file. What they moved is still in the Trash, where the file "
        "manager can put it back.";
    // A failed recovery leaves the file where it was, so there is no path to name and the notice
    // gives the reason instead.
    auto failed = carriedOver(false, 0, false);
    failed.movedAside.clear();
    failed.failure = "database or disk is full";
    const struct {
        const char* name;
        SQLiteStore::Recovery recovery;
        const char* said;
    } cases[] = {
        {"one", carriedOver(true, 1, false), "(1 item), so that item can still be put back."},
        {"two", carriedOver(true, 2, false), "(2 items), so those items can still be put back."},
        {"two of more, some lost", carriedOver(true, 2, true),
         "(2 items), so those items can still be put back. Some of the history could not be read: what "
         "those cleanups moved is still in the Trash, where the file manager can put it back."},
        {"rows lost, none left to put back", carriedOver(true, 0, true), lost},
        {"the tables unreadable", carriedOver(false, 0, false), lost},
        {"read whole, nothing in the Trash", carriedOver(true, 0, false),
         "A new one was started with its cleanup history, in which no item waits in the Trash to be put "
         "back."},
        {"not replaced", failed,
         "The local scan database is damaged and could not be recovered (database or disk is full). It was "
         "left "
         "as it is, with its cleanup history, and Sorvik tries again at the next launch."},
    };
    // A notice begins with text that differs by case, such as the path moved to, so the checks
    // look for the telling part inside it.
    for (const auto& c : cases)
        EXPECT_THAT(SQLiteStore::describe(c.recovery), ::testing::HasSubstr(c.said)) << c.name;
}

// Runs the operation and requires an error that counts as damage of the file; an SQLiteError of
// another kind fails the check and prints its detail. A recovery does not hide the error, so
// callers use this whether or not the file gets replaced.
void expectDamageReported(const std::function<void()>& operation) {
    try {
        operation();
        ADD_FAILURE() << "read damaged rows";
    } catch (const SQLiteError& error) {
        EXPECT_TRUE(error.reportsDamage()) << error.detail();
    }
}

// Counts names that contain ".bad-" anywhere, so a log moved along with its database would count
// as well. The tests use it to show that nothing was moved.
std::size_t filesAside(const fs::path& folder) {
    return static_cast<std::size_t>(std::ranges::count_if(
        names(folder), [](const std::string& name) { return name.find(".bad-") != std::string::npos; }));
}

// Damage in the pages of the nodes: the journal's own pages still read, and it is carried over by
// the operation that meets the damage, before its error reaches the caller.
TEST(SQLiteStoreOpening, DamageAnOperationMeetsMovesTheFileAsideAtOnceAndTheJournalIsKept) {
    StoreFolder folder;
    const ScanAndCleanup stored(folder.path);
    damagePages(folder.path, {nodeRootPage(folder.path)});
    const auto data = fs::path(folder.fixture.path("data"));

    // Held in an optional so that the store can be closed further down, before another one opens
    // the same path.
    std::optional<SQLiteStore> opened(std::in_place, folder.path);
    auto& store = *opened;
    EXPECT_FALSE(store.recovery()) << "an opening that meets no damage checks nothing";
    std::vector<SQLiteStore::Recovery> heard;
    // The listener is set after the opening and before the damaging read, so what it hears comes
    // from that read.
    store.onRecovery([&](const SQLiteStore::Recovery& recovery) { heard.push_back(recovery); });
    expectDamageReported([&] { store.loadNodes(stored.saved.id); });

    ASSERT_TRUE(store.recovery());
    EXPECT_EQ(store.recovery()->movedAside, onlyFileStarting(data, "Sorvik.sqlite.bad-"));
    EXPECT_TRUE(store.recovery()->journalRead);
    EXPECT_EQ(store.recovery()->operations, 1u);
    EXPECT_EQ(store.recovery()->entries, 3u);
    EXPECT_EQ(store.recovery()->restorable, 3u);
    EXPECT_FALSE(store.recovery()->rowsLost);
    EXPECT_EQ(store.recovery()->carriedOver, std::set{stored.cleanup.id});
    // One recovery is announced once, and it names the same file as the recovery the store keeps.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard.front().movedAside, store.recovery()->movedAside);
    EXPECT_THAT(SQLiteStore::describe(*store.recovery()),
                ::testing::AllOf(::testing::HasSubstr(store.recovery()->movedAside),
                                 ::testing::HasSubstr("(3 items)")));
    // The damage is settled, so no mark remains that would make the next opening check the file
    // again.
    EXPECT_FALSE(fs::exists(folder.path + "-check"));
    stored.expectJournalIn(store);
    EXPECT_FALSE(store.loadSession(stored.saved.id)) << "the scans are not carried over";
    expectUsable(store);
    opened.reset();
    EXPECT_FALSE(SQLiteStore(folder.path).recovery()) << "the fresh file is not checked again";
    onlyFileStarting(data, "Sorvik.sqlite.bad-");
}

// A scan goes on saving into the session it uses: the file stays until the next opening.
TEST(SQLiteStoreOpening, DamageMetWhileASessionIsInUseIsCheckedAtTheNextOpening) {
    const struct {
        const char* name;
        std::function<void(SQLiteStore& store, const Uuid& intact)> use;
    } cases[] = {
        {"a session saved", [](SQLiteStore& store, const Uuid&) { store.saveSession(session(50)); }},
        {"a session's nodes read",
         [](SQLiteStore& store, const Uuid& intact) { EXPECT_EQ(store.loadNodes(intact).size(), 1u); }},
    };
    // Saving a session and reading the nodes of one both count as using it. Either way the damage
    // met afterwards is only marked, because replacing the file would take away the session still
    // in use.
    for (const auto& [name, use] : cases) {
        SCOPED_TRACE(name);
        StoreFolder folder;
        const ScanAndCleanup stored(folder.path);
        // This second session has a single node and is saved before the damage, so its nodes can
        // be read while those of the large session cannot.
        const auto intact = session(2);
        {
            SQLiteStore store(folder.path);
            store.saveSession(intact);
            store.saveNodes(std::vector{node(0)}, intact.id);
        }
        // A leaf in the middle of the nodes in key order holds rows of the large session only.
        const auto leaves = RawDatabase(folder.path)
                                .column("SELECT pageno FROM dbstat WHERE name = 'scan_node' AND "
                                        "pagetype = 'leaf' ORDER BY path");
        // The leaves are listed in key order, and with at least 10 of them the middle one, such as
        // index 5 of 10, lies well away from both ends, where the one node of the other session
        // would be.
        ASSERT_GE(leaves.size(), 10u);
        damagePages(folder.path, {std::stoll(leaves[leaves.size() / 2])});
        const auto data = fs::path(folder.fixture.path("data"));
        {
            SQLiteStore store(folder.path);
            bool heard = false;
            store.onRecovery([&](const SQLiteStore::Recovery&) { heard = true; });
            // The use has to come before the damaged read. In the other order the store would have
            // no session in use and would replace the file at once, as the test above shows.
            use(store, intact.id);
            expectDamageReported([&] { store.loadNodes(stored.saved.id); });
            EXPECT_FALSE(store.recovery());
            EXPECT_FALSE(heard);
            // The mark is how the damage is remembered beyond this store: the opening below finds
            // it and does the recovery put off here.
            EXPECT_TRUE(fs::exists(folder.path + "-check"));
            EXPECT_EQ(filesAside(data), 0u);
            expectUsable(store);
        }
        SQLiteStore store(folder.path);
        ASSERT_TRUE(store.recovery());
        stored.expectJournalIn(store);
    }
}

// Makes the index of the entries' status point at an entry that is gone, as damage can: a read
// through the index meets the missing row, which SQLite reports as damage, while every page holds
// together and passes the check.
void breakStatusIndex(const std::string& path, const Uuid& entryID) {
    const auto index =
        RawDatabase(path).text("SELECT sql FROM sqlite_master WHERE name = 'cleanup_entry_status'");
    // Rewrites the stored definition of the index without rebuilding it, which SQLite permits
    // while writable_schema is on. A new connection for each call makes the following one read the
    // changed text from the file. The text is pasted between single quotes, so it must not contain
    // one.
    const auto define = [&](const std::string& sql) {
        RawDatabase raw(path);
        raw.execute("PRAGMA writable_schema = ON");
        raw.execute("UPDATE sqlite_master SET sql = '" + sql + "' WHERE name = 'cleanup_entry_status'");
    };
    // While the index holds no row, deleting one leaves the index as it was.
    define(index + " WHERE 0");
    RawDatabase(path).execute("DELETE FROM cleanup_entry WHERE id = '" + entryID.string() + "'");
    // With its old definition back, the index again counts as covering all entries, but it still
    // holds the key of the deleted one.
    define(index);
}

// Damage whose pages pass the check leaves the file in use; damage met after that in the same run
// is settled as the first was.
TEST(SQLiteStoreOpening, DamageMetAfterACheckThatPassedIsSettledToo) {
    StoreFolder folder;
    const ScanAndCleanup stored(folder.path);
    breakStatusIndex(folder.path, stored.entries.front().id);
    SQLiteStore store(folder.path);
    std::vector<SQLiteStore::Recovery> heard;
    store.onRecovery([&](const SQLiteStore::Recovery& recovery) { heard.push_back(recovery); });
    // A search by status goes through the broken index, while the later read by operation does not
    // need it.
    expectDamageReported([&] { store.entriesWithStatus(CleanupEntryStatus::movedToTrash); });
    EXPECT_FALSE(store.recovery()) << "the pages pass the check";
    EXPECT_FALSE(fs::exists(folder.path + "-check"));
    EXPECT_EQ(filesAside(fs::path(folder.fixture.path("data"))), 0u);

    // The nodes' root page damaged on disk; a write of another connection makes the store read its
    // pages afresh.
    damagePages(folder.path, {nodeRootPage(folder.path)});
    RawDatabase(folder.path)
        .execute("INSERT INTO file_hash (path, file_identifier, size, modified) VALUES ('/a', 1, 1, 1)");
    expectDamageReported([&] { store.loadNodes(stored.saved.id); });
    ASSERT_TRUE(store.recovery());
    // The list has been collecting since the opening, so one element means that the check that
    // passed was not announced and the recovery was.
    EXPECT_EQ(heard.size(), 1u);
    // The first entry is missing because breaking the index deleted its row, not because the
    // recovery lost it.
    EXPECT_EQ(store.entriesForOperation(stored.cleanup.id),
              std::vector(stored.entries.begin() + 1, stored.entries.end()));
    expectUsable(store);
}

// The data folder can no longer be used: the damaged file stays where it is, and every call says
// why the store cannot go on.
TEST(SQLiteStoreOpening, AStoreThatCannotOpenTheFileAgainRefusesEveryCall) {
    StoreFolder folder;
    const ScanAndCleanup stored(folder.path);
    damagePages(folder.path, {nodeRootPage(folder.path)});
    SQLiteStore store(folder.path);
    // The folder becomes writable for everyone after the store has opened, which is a kind of
    // folder that an opening refuses. The store meets the refusal when it has to open its file
    // again after the damage.
    ASSERT_EQ(::chmod(folder.fixture.path("data").c_str(), 0777), 0);
    expectDamageReported([&] { store.loadNodes(stored.saved.id); });
    EXPECT_FALSE(store.recovery());
    EXPECT_EQ(filesAside(fs::path(folder.fixture.path("data"))), 0u);
    // The first call reported the damage; calls after it get the reason why the file cannot be
    // opened, with the folder's path in it.
    try {
        store.recentOperations(10);
        ADD_FAILURE() << "read from a store without its file";
    } catch (const SQLiteError& error) {
        EXPECT_EQ(error.which(), SQLiteError::Case::openFailed);
        EXPECT_THAT(error.detail(), ::testing::HasSubstr(folder.fixture.path("data")));
    }
}

// Another program may leave a named pipe where the file was: the opening ends, refused with the
// reason, and the pipe stays.
TEST(SQLiteStoreOpening, ANamedPipeInTheFilesPlaceIsRefusedWithoutWaiting) {
    StoreFolder folder;
    folder.createFolder();
    const NamedPipe pipe(folder.path);
    std::optional<SQLiteError> refused;
    // A plain open of a pipe waits until its other end is opened, so the opening runs under a
    // watchdog. The error is copied out of the lambda and checked afterwards.
    EXPECT_TRUE(pipeWatchdog::endsByItself({pipe.path()}, [&] {
        try {
            SQLiteStore store(folder.path);
        } catch (const SQLiteError& error) {
            refused = error;
        }
    }));
    ASSERT_TRUE(refused) << "opened a pipe";
    EXPECT_EQ(refused->which(), SQLiteError::Case::openFailed);
    EXPECT_EQ(refused->detail(), "it is not a regular file");
    EXPECT_TRUE(pipe.stands());
    // The pipe keeps the database's name and has no neighbours: the refused opening made no log,
    // no damage mark and no fresh file.
    EXPECT_EQ(names(folder.fixture.path("data")), std::vector<std::string>{"Sorvik.sqlite"});
}

// What another program leaves at the damage mark's name is no mark: an intact file is not checked
// for it, damage met later is left unmarked rather than wait on it, and it stays where it is.
TEST(SQLiteStoreOpening, ANamedPipeAtTheDamageMarksNameIsPassedOver) {
    {
        SCOPED_TRACE("at the opening");
        StoreFolder folder;
        const ScanAndCleanup stored(folder.path);
        const NamedPipe pipe(folder.path + "-check");
        std::optional<SQLiteStore> store;
        // The store is built inside the watched call but kept outside it, so the checks below can
        // go on using it.
        EXPECT_TRUE(pipeWatchdog::endsByItself({pipe.path()}, [&] { store.emplace(folder.path); }));
        ASSERT_TRUE(store);
        EXPECT_FALSE(store->recovery());
        EXPECT_TRUE(pipe.stands());
        stored.expectJournalIn(*store);
    }
    SCOPED_TRACE("when an operation meets damage");
    StoreFolder folder;
    const ScanAndCleanup stored(folder.path);
    damagePages(folder.path, {nodeRootPage(folder.path)});
    SQLiteStore store(folder.path);
    // The pipe is put there after the opening, so the first to meet it is the read that wants to
    // mark the damage.
    const NamedPipe pipe(folder.path + "-check");
    EXPECT_TRUE(pipeWatchdog::endsByItself(
        {pipe.path()}, [&] { expectDamageReported([&] { store.loadNodes(stored.saved.id); }); }));
    // With no mark written, no recovery is begun either: the damaged file stays in use, and the
    // journal, whose pages are intact, still reads.
    EXPECT_FALSE(store.recovery());
    EXPECT_TRUE(pipe.stands());
    EXPECT_EQ(filesAside(fs::path(folder.fixture.path("data"))), 0u);
    stored.expectJournalIn(store);
    expectUsable(store);
}

// Reports a failed step and returns its number, so that the caller can leave with it in one
// statement. The text goes to standard error because a failure recorded by the test framework in a
// child process does not reach the parent.
int failedStep(int step, const std::string& seen) {
    std::cerr << "step " << step << ": " << seen << "\n";
    return step;
}

// Writes until the disk has no room left.
void fillDisk(const std::string& path) {
    // Ends only when a write or flush fails, so the path has to be on a small disk. Flushing after
    // each block hands it to the system at once and brings the failure to light. On the 2 MiB disk
    // below, at most 32 blocks of 64 KiB fit.
    std::ofstream filler(path, std::ios::binary);
    const std::string block(64 * 1024, 'f');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
    }
}

// The data folder on a small disk that fills up while the store is open, as it does for many who
// reach for a disk cleaner: the damage an operation meets then cannot be recovered. The whole
// check runs in a child process with a mount namespace of its own, where the disk is a tmpfs; a
// failing step says what it saw and exits with its number.
TEST(SQLiteStoreOpening, ADamagedFileThatCannotBeReplacedStaysWithItsMarkAndTheNextOpeningRecovers) {
    StoreFolder folder;
    folder.createFolder();
    const auto data = folder.fixture.path("data");
    const int result = inOwnMountNamespace([&] {
        // The mode 0700 matters: the mounted disk's root becomes the data folder, and the store
        // refuses a folder that others can write to.
        if (::mount("tmpfs", data.c_str(), "tmpfs", 0, "size=2m,mode=0700") != 0)
            return cannotMount;
        const ScanAndCleanup stored(folder.path);
        damagePages(folder.path, {nodeRootPage(folder.path)});
        const auto damaged = contents(folder.path);
        std::optional<SQLiteStore> store(std::in_place, folder.path);
        std::vector<SQLiteStore::Recovery> heard;
        store->onRecovery([&](const SQLiteStore::Recovery& recovery) { heard.push_back(recovery); });
        // Filled after the store has opened and before it meets the damage, so the opening
        // succeeds and it is the replacement that finds no room.
        fillDisk(data + "/filler");
        try {
            store->loadNodes(stored.saved.id);
            return failedStep(1, "read damaged rows");
        } catch (const SQLiteError& error) {
            if (!error.reportsDamage())
                return failedStep(2, error.detail());
        }
        // A failed recovery is announced as well, once, and the store keeps the same reason for
        // those who ask later.
        if (heard.size() != 1 || !heard.front().failure || !store->recovery() ||
            store->recovery()->failure != heard.front().failure)
            return failedStep(3, "the listener heard " + std::to_string(heard.size()) + " recoveries");
        const auto told = SQLiteStore::describe(heard.front());
        if (told.find("could not be recovered (database or disk is full)") == std::string::npos ||
            told.find("tries again at the next launch") == std::string::npos)
            return failedStep(4, told);
        if (contents(folder.path) != damaged)
            return failedStep(5, "the damaged file changed");
        // The mark stays so that the next opening tries again, the damaged file keeps its name,
        // and no partly written replacement is left to be taken for a complete one.
        if (!fs::exists(folder.path + "-check") || filesAside(data) != 0 ||
            fs::exists(folder.path + "-fresh"))
            return failedStep(6, "the folder holds the wrong files");
        // The damaged file is still there, but further calls are refused with the reason for the
        // failed recovery.
        try {
            store->recentOperations(10);
            return failedStep(7, "read from a file that could not be recovered");
        } catch (const SQLiteError& error) {
            if (error.detail().find("could not be recovered: database or disk is full") == std::string::npos)
                return failedStep(8, error.detail());
        }
        store.reset();

        // Freeing the room after closing the store imitates a user who clears the disk between two
        // launches.
        fs::remove(data + "/filler");
        SQLiteStore again(folder.path);
        const auto recovered = again.recovery();
        // The three entries show that the failed attempt cost nothing. When no failure is recorded
        // the message says "entries", meaning that the count was wrong.
        if (!recovered || recovered->failure || recovered->restorable != 3)
            return failedStep(9, recovered ? recovered->failure.value_or("entries") : "no recovery");
        if (again.entriesForOperation(stored.cleanup.id) != stored.entries ||
            again.recentOperations(10) != std::vector{stored.cleanup})
            return failedStep(10, "the journal was not carried over");
        if (fs::exists(folder.path + "-check") || contents(recovered->movedAside) != damaged)
            return failedStep(11, "the damaged file was not moved aside as it was");
        return 0;
    });
    // Being unable to mount says nothing about the store, so it skips the test; another result
    // that is not zero is the number of the failed step.
    if (result == cannotMount)
        GTEST_SKIP() << "this machine does not let the tests mount a tmpfs in a mount namespace of their own";
    EXPECT_EQ(result, 0);
}

// A recovery cut off after the damaged file went aside leaves the complete fresh file under its
// temporary name: the next opening puts it in place rather than start an empty one.
TEST(SQLiteStoreOpening, AFreshFileLeftUnderItsTemporaryNameTakesItsPlaceAtTheNextOpening) {
    StoreFolder folder;
    const ScanAndCleanup stored(folder.path);
    // An intact database under the temporary name, none under the real one, and the mark still
    // there: this is the state between the two renames of a recovery.
    fs::rename(folder.path, folder.path + "-fresh");
    write(folder.path + "-check", "");
    SQLiteStore store(folder.path);
    // This opening only finishes what an earlier run began. It moves no file aside itself, so it
    // has no recovery to report.
    EXPECT_FALSE(store.recovery());
    stored.expectJournalIn(store);
    EXPECT_FALSE(fs::exists(folder.path + "-fresh"));
    EXPECT_FALSE(fs::exists(folder.path + "-check"));
}

TEST(SQLiteStoreOpening, JournalRowsOnDamagedPagesAreSteppedOver) {
    StoreFolder folder;
    const auto cleanup = operation(10);
    std::vector<CleanupJournalEntry> entries;
    {
        SQLiteStore store(folder.path);
        store.saveOperation(cleanup);
        // Explanations of 300 bytes spread the 400 rows over about 30 leaf pages, enough to damage
        // some and leave most of them whole.
        for (int index = 0; index < 400; ++index) {
            auto row = entry(cleanup.id, "/home/a/item" + std::to_string(1000 + index), index,
                             CleanupEntryStatus::movedToTrash);
            row.explanation = std::string(300, 'e');
            store.saveEntry(row);
            entries.push_back(row);
        }
    }
    std::vector<std::int64_t> leaves;
    for (const auto& page : RawDatabase(folder.path)
                                .column("SELECT pageno FROM dbstat WHERE name = 'cleanup_entry' AND "
                                        "pagetype = 'leaf' ORDER BY pageno"))
        leaves.push_back(std::stoll(page));
    ASSERT_GE(leaves.size(), 10u);
    // Two stretches: one leaf in the middle and the last two.
    damagePages(folder.path,
                {leaves[leaves.size() / 2], leaves[leaves.size() - 1], leaves[leaves.size() - 2]});
    SQLiteStore store(folder.path);
    // The first read fails on the damaged pages but brings about the recovery, so the same read
    // further down works on the fresh file.
    EXPECT_THROW(store.entriesForOperation(cleanup.id), SQLiteError);
    ASSERT_TRUE(store.recovery());
    const auto kept = store.entriesForOperation(cleanup.id);
    EXPECT_EQ(store.recovery()->entries, kept.size());
    EXPECT_TRUE(store.recovery()->rowsLost);
    // About 13 rows fit a page: every row outside the three damaged pages is kept.
    EXPECT_LT(kept.size(), entries.size());
    // Three pages with an allowance of 15 rows each make 45, so at least 355 of the 400 rows have
    // to be kept.
    EXPECT_GE(kept.size(), entries.size() - 3 * 15);
    // Each kept row has to equal a saved one in full, so a row put together from damaged bytes
    // would not pass.
    for (const auto& row : kept)
        EXPECT_NE(std::ranges::find(entries, row), entries.end()) << row.originalPath;
}

// The root page of the journal's entries damaged: the operation is carried over, but not one of its
// entries can be read, and the notice does not count what it cannot put back.
TEST(SQLiteStoreOpening, AJournalWhoseEntriesCannotBeReadSaysWhereTheirItemsAre) {
    StoreFolder folder;
    const ScanAndCleanup stored(folder.path);
    damagePages(folder.path,
                {RawDatabase(folder.path)
                     .integer("SELECT rootpage FROM sqlite_master WHERE name = 'cleanup_entry'")});
    // An empty file is enough as a mark. Without it the opening would not check the pages, and the
    // damage would wait for the first read of the entries.
    write(folder.path + "-check", "");
    SQLiteStore store(folder.path);
    ASSERT_TRUE(store.recovery());
    const auto recovery = *store.recovery();
    // The journal counts as read because its operation was, while the lost rows tell the notice
    // that the entries are incomplete.
    EXPECT_TRUE(recovery.journalRead);
    EXPECT_TRUE(recovery.rowsLost);
    EXPECT_EQ(recovery.operations, 1u);
    EXPECT_EQ(recovery.entries, 0u);
    EXPECT_EQ(recovery.restorable, 0u);
    EXPECT_THAT(SQLiteStore::describe(recovery),
                ::testing::AllOf(::testing::HasSubstr("the history of earlier cleanups could not be read"),
                                 ::testing::HasSubstr("where the file manager can put it back"),
                                 ::testing::Not(::testing::HasSubstr("0 items"))));
    EXPECT_EQ(store.recentOperations(10), std::vector{stored.cleanup});
    EXPECT_TRUE(store.entriesForOperation(stored.cleanup.id).empty());
}

// Only an entry whose item lies in the Trash can be put back: a dry run's, one skipped and one put
// back already are carried over but not counted.
TEST(SQLiteStoreOpening, TheNoticeCountsOnlyEntriesWhoseItemsCanBePutBack) {
    StoreFolder folder;
    {
        SQLiteStore store(folder.path);
        const auto saved = session(1);
        store.saveSession(saved);
        store.saveNodes(std::vector{node(0)}, saved.id);
        const auto dry = operation(5, true);
        store.saveOperation(dry);
        // The 30 simulated entries moved nothing, and they far outnumber the one that did, so a
        // notice that counted them would be plainly wrong.
        for (int index = 0; index < 30; ++index)
            store.saveEntry(
                entry(dry.id, "/home/a/dry" + std::to_string(index), 1, CleanupEntryStatus::simulated));
        const auto real = operation(6);
        store.saveOperation(real);
        auto moved = entry(real.id, "/home/a/moved", 1, CleanupEntryStatus::movedToTrash);
        moved.trashPath = "/home/a/.local/share/Trash/files/moved";
        store.saveEntry(moved);
        store.saveEntry(entry(real.id, "/home/a/restored", 1, CleanupEntryStatus::restored));
        store.saveEntry(entry(real.id, "/home/a/skipped", 1, CleanupEntryStatus::skipped));
    }
    damagePages(folder.path, {nodeRootPage(folder.path)});
    write(folder.path + "-check", "");

    SQLiteStore store(folder.path);
    ASSERT_TRUE(store.recovery());
    // The 30 simulated entries plus the moved, restored and skipped ones make 33 carried over, of
    // which the moved one can be put back.
    EXPECT_EQ(store.recovery()->entries, 33u);
    EXPECT_EQ(store.recovery()->restorable, 1u);
    EXPECT_FALSE(store.recovery()->rowsLost);
    EXPECT_THAT(SQLiteStore::describe(*store.recovery()),
                ::testing::HasSubstr("(1 item), so that item can still be put back."));
}

// Makes the file as builds wrote it before the journal recorded the folder each item left.
void dropFolderColumns(const std::string& path) {
    RawDatabase(path).execute("ALTER TABLE cleanup_entry DROP COLUMN folder_device;"
                              "ALTER TABLE cleanup_entry DROP COLUMN folder_inode;"
                              "ALTER TABLE cleanup_entry DROP COLUMN folder_birth_time;");
}

// Gives the names in the order of the table's columns, so a test sees which folder columns exist
// and in what order they were added.
std::vector<std::string> folderColumns(const std::string& path) {
    return RawDatabase(path).column(
        "SELECT name FROM pragma_table_info('cleanup_entry') WHERE name LIKE 'folder%' ORDER BY cid");
}

TEST(SQLiteStoreOpening, AnOlderFileGainsTheFolderColumnsUnderTheSameVersion) {
    StoreFolder folder;
    const auto cleanup = operation(10);
    const auto older = entry(cleanup.id, "/home/a/older", 1, CleanupEntryStatus::movedToTrash);
    {
        SQLiteStore store(folder.path);
        store.saveOperation(cleanup);
        store.saveEntry(older);
    }
    dropFolderColumns(folder.path);
    // Confirms that the columns are really gone, since the check after the opening would otherwise
    // pass without the store having added them.
    ASSERT_TRUE(folderColumns(folder.path).empty());

    SQLiteStore store(folder.path);
    EXPECT_EQ(folderColumns(folder.path),
              (std::vector<std::string>{"folder_device", "folder_inode", "folder_birth_time"}));
    // The version is not raised, so it does not tell the two forms of the file apart; the columns
    // themselves do.
    EXPECT_EQ(RawDatabase(folder.path).integer("PRAGMA user_version"), 1);
    EXPECT_EQ(store.entriesForOperation(cleanup.id), std::vector{older});
    auto newer = entry(cleanup.id, "/home/a/newer", 2, CleanupEntryStatus::movedToTrash);
    newer.originalFolder = FolderIdentity{.device = 2049, .inode = 77, .birthTime = Date{5.5}};
    store.saveEntry(newer);
    // The later entry comes first because the order is by path, and "newer" sorts before "older".
    EXPECT_EQ(store.entriesForOperation(cleanup.id), (std::vector{newer, older}));
}

TEST(SQLiteStoreOpening, TheJournalOfADamagedFileIsSalvagedWithOrWithoutTheFolderColumns) {
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "older file" : "current file");
        StoreFolder folder;
        const auto saved = session(1);
        const auto cleanup = operation(10);
        auto moved = entry(cleanup.id, "/home/a/cache", 11, CleanupEntryStatus::movedToTrash);
        moved.trashPath = "/home/a/.local/share/Trash/files/cache";
        // An older file has no columns for the folder, so in that round the entry is left without
        // one and can still be compared whole.
        if (!older)
            moved.originalFolder = FolderIdentity{.device = 2049, .inode = 77, .birthTime = std::nullopt};
        {
            SQLiteStore store(folder.path);
            store.saveSession(saved);
            store.saveNodes(std::vector{node(0)}, saved.id);
            store.saveOperation(cleanup);
            store.saveEntry(moved);
        }
        // The columns go after the store has closed, as an open one could be using the table, and
        // before the damage, since changing the table needs a readable schema.
        if (older)
            dropFolderColumns(folder.path);
        damagePages(folder.path, {nodeRootPage(folder.path)});
        // As an earlier run leaves it when an operation met the damage.
        write(folder.path + "-check", "");

        SQLiteStore store(folder.path);
        ASSERT_TRUE(store.recovery());
        EXPECT_EQ(store.recovery()->entries, 1u);
        EXPECT_EQ(store.entriesForOperation(cleanup.id), std::vector{moved});
    }
}

TEST(SQLiteStoreOpening, SchemaThatCannotBeCreatedIsRolledBack) {
    StoreFolder folder;
    folder.createFolder();
    // Tables and indexes share one set of names in SQLite, so this table blocks the index of the
    // same name. An index needs its table first, so by then the schema has created at least the
    // entries' table.
    RawDatabase(folder.path).execute("CREATE TABLE cleanup_entry_status (x)");
    try {
        SQLiteStore store(folder.path);
        ADD_FAILURE() << "opened";
    } catch (const SQLiteError& error) {
        EXPECT_EQ(error.which(), SQLiteError::Case::migrationFailed);
        EXPECT_THAT(error.detail(), ::testing::HasSubstr("already a table named cleanup_entry_status"));
    }
    RawDatabase raw(folder.path);
    // The version is still 0 and the blocking table stands alone, so the tables created before the
    // failure were rolled back with it.
    EXPECT_EQ(raw.integer("PRAGMA user_version"), 0);
    EXPECT_EQ(raw.column("SELECT name FROM sqlite_master"), std::vector<std::string>{"cleanup_entry_status"});
}

TEST(SQLiteStoreOpening, MemoryDatabaseIsUsableAndStartsEmpty) {
    SQLiteStore store;
    EXPECT_EQ(store.path(), std::nullopt);
    expectUsable(store);
    EXPECT_TRUE(SQLiteStore().recentSessions(10).empty()) << "each memory store starts empty";
}

TEST(SQLiteStoreOpening, DefaultFileIsInTheDataFolder) {
    EXPECT_EQ(SQLiteStore::defaultDatabasePath(), StoredFile::dataFolderPath() + "/Sorvik.sqlite");
}

TEST(SQLiteStoreOpening, WorkerThreadCarriesTheStoresName) {
    SQLiteStore store;
    std::vector<std::string> found;
    // Linux lists a process's threads here, with each thread's name in its comm file. The kernel
    // keeps at most 15 characters, so a longer name would not be found whole.
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        found.push_back(name);
    }
    // The process has other threads as well, at least the one running this test, so the name has
    // to be among those found.
    EXPECT_THAT(found, ::testing::Contains(std::string(SQLiteStore::threadName)));
}

} // namespace
} // namespace sorvik
