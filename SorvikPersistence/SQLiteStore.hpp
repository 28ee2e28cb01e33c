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
#include "SorvikPersistence/SQLiteCheckpointer.hpp"
#include "SorvikPersistence/SQLiteConnection.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace sorvik {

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

    // Opens the database at the path, or an in-memory one that lives as long as the store when there
    // is none. The file's folder is created private to the user and must stay so (std::system_error
    // otherwise). A file that is not a database or fails its integrity check is moved aside as
    // "<name>.bad-<date>" and a fresh database is created; a file of a newer schema version is
    // refused with SQLiteError::openFailed and left as it is. Other failures throw SQLiteError.
    explicit SQLiteStore(std::optional<std::string> path = std::nullopt);
    SQLiteStore(const SQLiteStore&) = delete;
    SQLiteStore& operator=(const SQLiteStore&) = delete;
    ~SQLiteStore() override;

    // The database file; none for an in-memory database.
    const std::optional<std::string>& path() const { return path_; }

    // -- Scan sessions

    void saveSession(const ScanSession& session) override;
    void updateSession(const ScanSession& session) override;
    void saveNodes(std::span<const PersistedNode> nodes, const Uuid& sessionID) override;
    std::vector<PersistedNode> loadNodes(const Uuid& sessionID) override;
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
    // Opening, on the worker.
    static std::unique_ptr<SQLiteConnection> openFile(const std::string& path);
    static std::unique_ptr<SQLiteConnection> openMemory();
    static void migrate(SQLiteConnection& connection, bool inMemory);

    // The operations themselves, on the worker.
    void upsertSession(const ScanSession& session);
    void insertNodes(std::span<const PersistedNode> nodes, const Uuid& sessionID);
    std::vector<PersistedNode> selectNodes(const Uuid& sessionID);
    void replaceIssues(std::span<const ScanIssue> issues, const Uuid& sessionID);
    std::vector<ScanIssue> selectIssues(const Uuid& sessionID);
    std::optional<ScanSession> selectSession(const Uuid& sessionID);
    std::vector<ScanSession> selectRecentSessions(std::size_t limit);
    void upsertOperation(const CleanupOperation& operation);
    void insertEntry(const CleanupJournalEntry& entry);
    std::vector<CleanupOperation> selectRecentOperations(std::size_t limit);
    std::vector<CleanupJournalEntry> selectEntries(const std::string& sql, std::string_view key);
    std::unordered_map<std::string, FileHashRecord> selectRecords(std::span<const std::string> paths);
    void insertRecords(std::span<const FileHashRecord> records);
    void deleteAll();

    std::optional<std::string> path_;
    SerialWorker worker_;
    // Touched only on the worker.
    std::unique_ptr<SQLiteConnection> connection_;
    // For a file only.
    std::unique_ptr<SQLiteCheckpointer> checkpointer_;
};

} // namespace sorvik
