// The database of scan sessions with their nodes and issues, the cleanup journal and the cache of
// file hashes: one SQLite file in the private data folder, or an in-memory database.
//
// One worker thread owns the one connection and runs every call to its end before the next, so
// calls from any thread reach the database one at a time, in order, and the transactions of
// different calls never interleave. Every multi-row write is one immediate transaction.
#pragma once

#include "SorvikCore/CleanupJournalRepository.hpp"
#include "SorvikCore/FileHashCacheRepository.hpp"
#include "SorvikCore/ScanSessionRepository.hpp"
#include "SorvikCore/SerialWorker.hpp"
#include "SorvikCore/Uuid.hpp"
#include "SorvikPersistence/SQLiteCheckpointer.hpp"
#include "SorvikPersistence/SQLiteConnection.hpp"
#include "SorvikPersistence/SQLiteError.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace sorvik {

class DamagedDatabaseSwap;

class SQLiteStore final : public ScanSessionRepository,
                          public CleanupJournalRepository,
                          public FileHashCacheRepository {
public:
    // The schema version this build writes. A file of a newer version is never opened for writing.
    static constexpr std::int64_t schemaVersion = 1;
    // The name of the worker thread.
    static constexpr const char* threadName = "Sorvik.Store";

    // "Sorvik.sqlite" in the data folder.
    static std::string defaultDatabasePath();

    // A damaged database moved aside: where the file went, and what of its cleanup journal was
    // copied into the fresh one so that put back keeps working. Or why it could not be replaced.
    struct Recovery {
        // Empty when the file could not be replaced.
        std::string movedAside;
        // False when not even the journal's tables could be read; nothing was copied then.
        bool journalRead = false;
        std::size_t operations = 0;
        std::size_t entries = 0;
        // Of the entries, those whose items lie in the Trash, which can be put back.
        std::size_t restorable = 0;
        // Rows of the journal were stepped over as unreadable, or may have been left behind: a swap
        // under way lost its plan, perhaps after the damaged file's log had gone aside.
        bool rowsLost = false;
        // The operations the fresh file held when it took the damaged one's place, whose entries
        // may be among the rows lost. Operations saved since are not among them.
        std::set<Uuid> carriedOver;
        // Why no fresh file could take the damaged one's place. The store then refuses every call with
        // the reason, and the next opening tries again: when the fresh file could not be made, the
        // damaged one stays where it was, marked; once it was made, the swap goes on from where it
        // stopped.
        std::optional<std::string> failure;
    };

    // Opens the database at the path, or an in-memory one that lives as long as the store when there
    // is none. The file's folder is created private to the user when missing; an existing one keeps
    // its mode and is refused (std::system_error) when others can write to it.
    //
    // A file SQLite finds damaged, at this opening or in an operation of an earlier run, has its
    // pages checked; when the check fails a fresh database is made under a temporary name with the
    // readable rows of the cleanup journal, then the damaged file is moved aside as
    // "<name>.bad-<date>", its log beside it, and the fresh one renamed into its place (see
    // `recovery`). When the fresh file cannot be made, or the damaged journal cannot be read for a
    // reason other than damage, the damaged file stays as it was. A crash at any step loses nothing:
    // the next opening finishes the swap and tells of it. When the swap's plan is lost, its fresh
    // file is kept aside, never removed, and the recovery that follows says rows may be lost. The
    // whole check reads every page, so an intact file is never checked. A file of a newer schema
    // version is refused with SQLiteError::openFailed and left as it is. Other failures throw
    // SQLiteError.
    //
    // Damage an operation meets later in the run is settled the same way at once, before the
    // operation throws its error, while no scan session of the file is in use: none was saved in
    // this run and none had its nodes handed out in full. A scan working with such a session would
    // go on saving into a file that no longer holds it, so the damage is then only marked and
    // checked at the next opening.
    explicit SQLiteStore(std::optional<std::string> path = std::nullopt);
    SQLiteStore(const SQLiteStore&) = delete;
    SQLiteStore& operator=(const SQLiteStore&) = delete;
    ~SQLiteStore() override;

    // The database file; none for an in-memory database.
    const std::optional<std::string>& path() const { return path_; }
    // The last time the file was found damaged and moved aside, or could not be, at opening or
    // since; none before. Safe from any thread.
    std::optional<Recovery> recovery() const;
    // Hears each recovery after the opening, on the worker, once the fresh file is in place or has
    // failed to be, before the operation that met the damage throws; an empty listener hears none.
    // Returns once no call to the previous listener is running.
    void onRecovery(std::function<void(const Recovery& recovery)> listener);
    // For the user: the damaged file, moved aside and named, and what became of its cleanup history;
    // or why it could not be replaced.
    static std::string describe(const Recovery& recovery);

    // -- Scan sessions

    void saveSession(const ScanSession& session) override;
    void updateSession(const ScanSession& session) override;
    void saveNodes(std::span<const PersistedNode> nodes, const Uuid& sessionID) override;
    std::vector<PersistedNode> loadNodes(const Uuid& sessionID) override;
    // A large session in a file is read on several connections at once, a few runs ahead of the
    // one handed over.
    void visitNodes(const Uuid& sessionID,
                    const std::function<void(std::span<const PersistedNode> nodes)>& visit) override;
    void saveIssues(std::span<const ScanIssue> issues, const Uuid& sessionID) override;
    // In no particular order.
    std::vector<ScanIssue> loadIssues(const Uuid& sessionID) override;
    std::optional<ScanSession> loadSession(const Uuid& sessionID) override;
    std::vector<ScanSession> recentSessions(std::size_t limit) override;
    void deleteSession(const Uuid& sessionID) override;
    std::int64_t markUnfinishedSessionsInterrupted() override;
    void pruneNodesKeepingLatest(std::size_t count) override;

    // -- Cleanup journal

    void saveOperation(const CleanupOperation& operation) override;
    void updateOperation(const CleanupOperation& operation) override;
    void saveEntry(const CleanupJournalEntry& entry) override;
    std::vector<CleanupOperation> recentOperations(std::size_t limit) override;
    // Ascending by the bytes of the original path.
    std::vector<CleanupJournalEntry> entriesForOperation(const Uuid& operationID) override;
    std::vector<CleanupJournalEntry> entriesWithStatus(CleanupEntryStatus status) override;

    // -- File hashes

    std::unordered_map<std::string, FileHashRecord> loadRecords(std::span<const std::string> paths) override;
    void saveRecords(std::span<const FileHashRecord> records) override;

    // Empties every table in one transaction, then gives the space back to the file system. The
    // store stays usable. Throws SQLiteError; a failing vacuum comes after the rows are gone.
    void deleteAllData();

private:
    // The cleanup journal's rows that could be read from a damaged file.
    struct SalvagedJournal {
        bool read = false;
        // No row was stepped over.
        bool whole = true;
        std::vector<CleanupOperation> operations;
        std::vector<CleanupJournalEntry> entries;
    };

    // Runs the body on the worker; damage SQLite reports on the way is settled before the body's
    // error goes on to the caller.
    template <class Body> auto perform(Body&& body) {
        return worker_.run([&] {
            try {
                if (!connection_)
                    throw SQLiteError::openFailed(*closedBy_);
                return body();
            } catch (const SQLiteError& error) {
                if (error.reportsDamage())
                    damageMet();
                throw;
            }
        });
    }

    // Opening, on the worker; what became of a damaged file, none when it was used as it is. Without
    // a connection afterwards when the damaged file could not be replaced.
    std::optional<Recovery> openFile(const std::string& path);
    // Puts a fresh file with the salvaged journal in the damaged one's place, or says why not: until
    // the fresh file is complete everything stays as it was, afterwards only the swap is left to do.
    // `planLost`: an earlier swap lost its plan, so that rows may be missing whatever the salvage
    // reads.
    Recovery replaceDamaged(const DamagedDatabaseSwap& swap, const std::string& path, bool planLost);
    struct Resumed {
        // What the swap recovered, none when no swap was begun.
        std::optional<Recovery> recovery;
        // One was under way but lost its plan (see DamagedDatabaseSwap::Outcome).
        bool planLost = false;
    };
    // Finishes a swap begun in this run or cut off in an earlier one.
    Resumed finishSwap(const DamagedDatabaseSwap& swap);
    // The fresh database under the temporary name, complete and closed; what it holds.
    Recovery buildFresh(const std::string& fresh, const SalvagedJournal& journal);
    static std::unique_ptr<SQLiteConnection> openUndamaged(const std::string& path);
    static std::unique_ptr<SQLiteConnection> openMemory();
    static void migrate(SQLiteConnection& connection, bool writeAheadLog);
    // Whether the journal's table has the columns of the folder each item left.
    static bool hasFolderColumns(SQLiteConnection& connection);
    static void addFolderColumns(SQLiteConnection& connection);
    // Throws the SQLiteError of a failure that is not damage, such as a busy or unreadable file.
    static SalvagedJournal salvageJournal(const std::string& path);
    // What was written: an entry whose operation was lost is refused.
    Recovery restoreJournal(const SalvagedJournal& journal);
    // Once until the file is checked again: recovers at once while no session is in use, else marks
    // the damage.
    void damageMet();
    void markDamaged();
    // Closes the file and opens it again as the opening does, which checks the pages and moves the
    // file aside when they are damaged; the recovery, none when the file was kept or not reopened.
    // Damage met afterwards is settled again, unless the file could not be replaced.
    std::optional<Recovery> reopenChecked();

    // The operations themselves, on the worker.
    void upsertSession(const ScanSession& session);
    void insertNodes(std::span<const PersistedNode> nodes, const Uuid& sessionID);
    // Hands the session's rows to `take` a run at a time, in id order; `take` may move them away.
    void selectNodes(const Uuid& sessionID,
                     const std::function<void(std::vector<PersistedNode>& rows)>& take);
    void replaceIssues(std::span<const ScanIssue> issues, const Uuid& sessionID);
    std::vector<ScanIssue> selectIssues(const Uuid& sessionID);
    std::optional<ScanSession> selectSession(const Uuid& sessionID);
    std::vector<ScanSession> selectRecentSessions(std::size_t limit);
    void upsertOperation(const CleanupOperation& operation);
    void insertEntry(const CleanupJournalEntry& entry);
    std::vector<CleanupOperation> selectRecentOperations(std::size_t limit);
    std::set<Uuid> selectOperationIDs();
    std::vector<CleanupJournalEntry> selectEntries(const std::string& sql, std::string_view key);
    std::unordered_map<std::string, FileHashRecord> selectRecords(std::span<const std::string> paths);
    void insertRecords(std::span<const FileHashRecord> records);
    void deleteAll();

    std::optional<std::string> path_;
    mutable std::mutex recoveryMutex_;
    // Guarded by the mutex; written on the worker.
    std::optional<Recovery> recovery_;
    SerialWorker worker_;
    // Touched only on the worker.
    bool damageMarked_ = false;
    // A scan session of this file was saved, or had its nodes handed out in full, in this run.
    bool sessionInUse_ = false;
    std::function<void(const Recovery&)> recoveryListener_;
    // None only after reopening failed, which `closedBy_` names.
    std::unique_ptr<SQLiteConnection> connection_;
    std::optional<std::string> closedBy_;
    // For a file only.
    std::unique_ptr<SQLiteCheckpointer> checkpointer_;
};

} // namespace sorvik
