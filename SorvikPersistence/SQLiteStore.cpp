// Construction, opening and upgrading the file, erasing everything, and the entry of every call
// into the worker.
#include "SorvikPersistence/SQLiteStore.hpp"

#include "SorvikCore/SorvikLog.hpp"
#include "SorvikCore/StoredFile.hpp"
#include "SorvikPersistence/SQLiteError.hpp"
#include "SorvikPersistence/SQLiteTransaction.hpp"

#include <filesystem>
#include <sqlite3.h>
#include <unistd.h>

namespace sorvik {

namespace {

// Eight statements and the version pragma's prefix; the version number and ";" follow.
constexpr const char* schemaText = R"(CREATE TABLE IF NOT EXISTS scan_session (
    id TEXT PRIMARY KEY,
    started_at REAL NOT NULL,
    finished_at REAL,
    state TEXT NOT NULL,
    scope_json BLOB NOT NULL,
    summary_json BLOB NOT NULL,
    volume_json BLOB,
    rule_catalog_version INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS scan_node (
    session_id TEXT NOT NULL REFERENCES scan_session(id) ON DELETE CASCADE,
    id INTEGER NOT NULL,
    parent_id INTEGER NOT NULL,
    name TEXT NOT NULL,
    flags INTEGER NOT NULL,
    state INTEGER NOT NULL,
    logical_size INTEGER NOT NULL,
    allocated_size INTEGER NOT NULL,
    file_count INTEGER NOT NULL,
    directory_count INTEGER NOT NULL,
    child_count INTEGER NOT NULL,
    modified REAL NOT NULL,
    newest_modified REAL NOT NULL,
    accessed REAL NOT NULL,
    created REAL NOT NULL,
    file_identifier INTEGER NOT NULL,
    rule_index INTEGER NOT NULL,
    category INTEGER NOT NULL,
    safety INTEGER NOT NULL,
    confidence INTEGER NOT NULL,
    traits INTEGER NOT NULL,
    markers INTEGER NOT NULL,
    PRIMARY KEY (session_id, id)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS scan_issue (
    session_id TEXT NOT NULL REFERENCES scan_session(id) ON DELETE CASCADE,
    id TEXT NOT NULL,
    kind TEXT NOT NULL,
    path TEXT NOT NULL,
    detail TEXT,
    PRIMARY KEY (session_id, id)
);
CREATE TABLE IF NOT EXISTS cleanup_operation (
    id TEXT PRIMARY KEY,
    created_at REAL NOT NULL,
    finished_at REAL,
    state TEXT NOT NULL,
    is_dry_run INTEGER NOT NULL,
    planned_bytes INTEGER NOT NULL,
    moved_bytes INTEGER NOT NULL,
    item_count INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS cleanup_entry (
    id TEXT PRIMARY KEY,
    operation_id TEXT NOT NULL REFERENCES cleanup_operation(id) ON DELETE CASCADE,
    original_path TEXT NOT NULL,
    trash_path TEXT,
    allocated_bytes INTEGER NOT NULL,
    category TEXT NOT NULL,
    safety INTEGER NOT NULL,
    rule_identifier TEXT,
    explanation TEXT NOT NULL,
    status TEXT NOT NULL,
    message TEXT,
    updated_at REAL NOT NULL
);
CREATE INDEX IF NOT EXISTS cleanup_entry_operation ON cleanup_entry(operation_id);
CREATE INDEX IF NOT EXISTS cleanup_entry_status ON cleanup_entry(status);
CREATE TABLE IF NOT EXISTS file_hash (
    path TEXT PRIMARY KEY,
    file_identifier INTEGER NOT NULL,
    size INTEGER NOT NULL,
    modified REAL NOT NULL,
    partial_hash TEXT,
    full_hash TEXT
);
PRAGMA user_version = )";

std::int64_t readVersion(SQLiteConnection& connection) {
    auto statement = connection.prepare("PRAGMA user_version");
    return statement.step() ? statement.integer(0) : 0;
}

// A file SQLite cannot read as a database, or whose pages do not hold together. Other failures
// (locked, unreadable, out of memory) say nothing about the file and are thrown.
bool isDamaged(SQLiteConnection& connection) {
    try {
        auto check = connection.prepare("PRAGMA quick_check");
        return !check.step() || check.text(0) != "ok";
    } catch (const SQLiteError&) {
        const int code = connection.errorCode();
        if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT)
            return true;
        throw;
    }
}

// The log SQLite would replay into whatever file next takes the name goes aside with the file; the
// shared-memory index is rebuilt from the log and can go.
void moveDamagedFileAside(const std::string& path) {
    const auto when = Date::now();
    for (const auto* companion : {"-wal", "-journal"}) {
        const auto companionPath = path + companion;
        if (std::filesystem::exists(std::filesystem::symlink_status(companionPath)))
            StoredFile::moveAside(companionPath, when);
    }
    ::unlink((path + "-shm").c_str());
    const auto aside = StoredFile::moveAside(path, when);
    SorvikLog::persistence.error("Damaged database moved aside to " + SorvikLog::loggablePath(aside));
}

std::string folderOf(const std::string& path) {
    const auto folder = std::filesystem::path(path).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

} // namespace

std::string SQLiteStore::defaultDatabasePath() {
    return StoredFile::dataFolderPath() + "/Sorvik.sqlite";
}

SQLiteStore::SQLiteStore(std::optional<std::string> path) : path_(std::move(path)), worker_(threadName) {
    worker_.run([&] {
        connection_ = path_ ? openFile(*path_) : openMemory();
        if (path_)
            checkpointer_ = std::make_unique<SQLiteCheckpointer>(*path_, *connection_);
    });
}

SQLiteStore::~SQLiteStore() {
    worker_.run([&] {
        checkpointer_.reset();
        connection_.reset();
    });
}

std::unique_ptr<SQLiteConnection> SQLiteStore::openFile(const std::string& path) {
    StoredFile::preparePrivateFolder(folderOf(path));
    auto connection = std::make_unique<SQLiteConnection>(path);
    if (isDamaged(*connection)) {
        connection->keepFileUnchangedOnClose();
        connection.reset();
        moveDamagedFileAside(path);
        connection = std::make_unique<SQLiteConnection>(path);
    }
    migrate(*connection, false);
    return connection;
}

std::unique_ptr<SQLiteConnection> SQLiteStore::openMemory() {
    auto connection = std::make_unique<SQLiteConnection>(SQLiteConnection::memoryPath);
    migrate(*connection, true);
    return connection;
}

// The version is read before any pragma, so a file of a newer version is refused before anything
// (not even its journal mode) is written to it.
void SQLiteStore::migrate(SQLiteConnection& connection, bool inMemory) {
    const auto version = readVersion(connection);
    if (version > schemaVersion) {
        connection.keepFileUnchangedOnClose();
        throw SQLiteError::openFailed("it was written by a newer version of Sorvik, schema version " +
                                      std::to_string(version));
    }
    if (!inMemory)
        connection.execute("PRAGMA journal_mode = WAL");
    connection.execute("PRAGMA synchronous = NORMAL");
    connection.execute("PRAGMA foreign_keys = ON");
    if (version > 0)
        return;
    try {
        SQLiteTransaction transaction(connection);
        connection.execute(schemaText + std::to_string(schemaVersion) + ";");
        transaction.commit();
    } catch (const SQLiteError& error) {
        throw SQLiteError::migrationFailed(error.message());
    }
}

void SQLiteStore::deleteAllData() {
    worker_.run([&] { deleteAll(); });
}

void SQLiteStore::deleteAll() {
    {
        SQLiteTransaction transaction(*connection_);
        connection_->execute(
            "DELETE FROM scan_node; DELETE FROM scan_issue; DELETE FROM scan_session; "
            "DELETE FROM cleanup_entry; DELETE FROM cleanup_operation; DELETE FROM file_hash;");
        transaction.commit();
    }
    connection_->execute("VACUUM");
}

} // namespace sorvik
