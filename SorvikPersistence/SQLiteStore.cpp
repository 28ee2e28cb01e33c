// Construction, opening and upgrading the file, erasing everything, and the entry of every call
// into the worker.
#include "SorvikPersistence/SQLiteStore.hpp"

#include "SorvikCore/L10n.hpp"
#include "SorvikCore/SorvikLog.hpp"
#include "SorvikCore/StoredFile.hpp"
#include "SorvikCore/UniqueFd.hpp"
#include "SorvikPersistence/DamagedDatabaseSwap.hpp"
#include "SorvikPersistence/DatabaseFile.hpp"
#include "SorvikPersistence/SQLiteError.hpp"
#include "SorvikPersistence/SQLiteTransaction.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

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
    updated_at REAL NOT NULL,
    folder_device INTEGER,
    folder_inode INTEGER,
    folder_birth_time REAL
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

// Whether the file's pages hold together, by SQLite's quick check, which reads every page. Failures
// that say nothing about the file (locked, unreadable, out of memory) are thrown.
bool isDamaged(SQLiteConnection& connection) {
    try {
        auto check = connection.prepare("PRAGMA quick_check");
        return !check.step() || check.text(0) != "ok";
    } catch (const SQLiteError& error) {
        if (error.reportsDamage())
            return true;
        throw;
    }
}

// Beside the database: SQLite reported damage in an operation, so the next opening checks the pages.
// The mark is an empty regular file; whatever else another program put at its name (a named pipe, a
// socket, a link) is no mark, and is neither opened, which could wait on it, nor removed.
std::string damageMarkPath(const std::string& path) {
    return path + "-check";
}

bool isDamageMarked(const std::string& path) {
    struct stat info {};
    return ::lstat(damageMarkPath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Also what makes the opening check the pages. Only a new file is opened; while something that is no
// mark stands at its name, the damage stays unmarked.
void placeDamageMark(const std::string& path) {
    const UniqueFd mark(::open(damageMarkPath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    const int error = errno;
    if (mark || (error == EEXIST && isDamageMarked(path)))
        return;
    SorvikLog::persistence.error("The damage could not be marked: " +
                                 (error == EEXIST ? std::string("something else stands at its name")
                                                  : std::string(std::strerror(error))));
}

void removeDamageMark(const std::string& path) {
    if (isDamageMarked(path))
        ::unlink(damageMarkPath(path).c_str());
}

// What the plan of a swap keeps of the recovery, for the opening that finishes it to tell.
Json noteOf(const SQLiteStore::Recovery& recovery) {
    return {{"journalRead", recovery.journalRead},
            {"operations", recovery.operations},
            {"entries", recovery.entries},
            {"restorable", recovery.restorable},
            {"rowsLost", recovery.rowsLost}};
}

// A field of another type reads as unknown: the note was written here, so only tampering gets one.
SQLiteStore::Recovery recoveryOf(const Json& note) {
    const auto number = [&](const char* key) {
        const auto found = note.find(key);
        return found != note.end() && found->is_number_unsigned() ? found->get<std::size_t>() : 0;
    };
    const auto flag = [&](const char* key, bool absent) {
        const auto found = note.find(key);
        return found != note.end() && found->is_boolean() ? found->get<bool>() : absent;
    };
    SQLiteStore::Recovery recovery;
    if (!note.is_object())
        return recovery;
    recovery.journalRead = flag("journalRead", false);
    recovery.operations = number("operations");
    recovery.entries = number("entries");
    recovery.restorable = number("restorable");
    recovery.rowsLost = flag("rowsLost", true);
    return recovery;
}

void removeDatabaseFiles(const std::string& path) {
    for (const auto* suffix : {"", "-journal", "-wal", "-shm"})
        ::unlink((path + suffix).c_str());
}

// Never waits on a named pipe put in the file's place, which fsync then refuses.
void sync(const std::string& path) {
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd || ::fsync(fd.get()) != 0)
        throw std::system_error(errno, std::generic_category(), "fsync " + path);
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
        if (!path_) {
            connection_ = openMemory();
            return;
        }
        auto found = openFile(*path_);
        {
            const std::lock_guard lock(recoveryMutex_);
            recovery_ = std::move(found);
        }
        if (connection_)
            checkpointer_ = std::make_unique<SQLiteCheckpointer>(*path_, *connection_);
    });
}

SQLiteStore::~SQLiteStore() {
    worker_.run([&] {
        checkpointer_.reset();
        connection_.reset();
    });
}

std::optional<SQLiteStore::Recovery> SQLiteStore::recovery() const {
    const std::lock_guard lock(recoveryMutex_);
    return recovery_;
}

void SQLiteStore::onRecovery(std::function<void(const Recovery& recovery)> listener) {
    worker_.run([&] { recoveryListener_ = std::move(listener); });
}

std::string SQLiteStore::describe(const Recovery& recovery) {
    if (recovery.failure)
        return L10n::format(
            "db.recoveryFailed",
            "The local scan database is damaged and could not be recovered (%@). It was left as it is, with "
            "its cleanup history, and Sorvik tries again at the next launch. Until then Sorvik cannot save "
            "scans, move items to the Trash or put them back.",
            {*recovery.failure});
    const FormatArgument aside(recovery.movedAside);
    const auto restorable = static_cast<std::int64_t>(recovery.restorable);
    if (restorable == 0 && (!recovery.journalRead || recovery.rowsLost))
        return L10n::format(
            "db.recovered.journalLost",
            "The local scan database was damaged and has been moved aside as %@. A new one was started, but "
            "the history of earlier cleanups could not be read from the damaged file. What they moved is "
            "still in the Trash, where the file manager can put it back. Earlier scans have to be run again.",
            {aside});
    if (restorable == 0)
        return L10n::format("db.recovered.nothingToPutBack",
                            "The local scan database was damaged and has been moved aside as %@. A new one "
                            "was started with its cleanup history, in which no item waits in the Trash to be "
                            "put back. Earlier scans have to be run again.",
                            {aside});
    if (recovery.rowsLost)
        return L10n::plural(
            "db.recovered.rowsLost", restorable,
            "The local scan database was damaged and has been moved aside as %@. A new one was started with "
            "the cleanup history that could still be read (%ld item), so that item can still be put back. "
            "Some of the history could not be read: what those cleanups moved is still in the Trash, where "
            "the file manager can put it back. Earlier scans have to be run again.",
            "The local scan database was damaged and has been moved aside as %@. A new one was started with "
            "the cleanup history that could still be read (%ld items), so those items can still be put back. "
            "Some of the history could not be read: what those cleanups moved is still in the Trash, where "
            "the file manager can put it back. Earlier scans have to be run again.",
            {aside, restorable});
    return L10n::plural("db.recovered", restorable,
                        "The local scan database was damaged and has been moved aside as %@. A new one was "
                        "started with the cleanup history that could still be read (%ld item), so that "
                        "item can still be put back. Earlier scans have to be run again.",
                        "The local scan database was damaged and has been moved aside as %@. A new one was "
                        "started with the cleanup history that could still be read (%ld items), so those "
                        "items can still be put back. Earlier scans have to be run again.",
                        {aside, restorable});
}

std::optional<SQLiteStore::Recovery> SQLiteStore::openFile(const std::string& path) {
    StoredFile::preparePrivateFolder(folderOf(path));
    const DamagedDatabaseSwap swap(path);
    // A recovery that a crash cut off is finished first, and told as one just made: the run that
    // began it never could.
    auto [recovery, planLost] = finishSwap(swap);
    if (!recovery || !recovery->failure) {
        connection_ = openUndamaged(path);
        if (!connection_)
            recovery = replaceDamaged(swap, path, planLost);
    }
    if (recovery && recovery->failure) {
        closedBy_ = "it is damaged and could not be recovered: " + *recovery->failure;
        return recovery;
    }
    if (!connection_) {
        connection_ = DatabaseFile::open(path, SQLiteConnection::Access::readWrite);
        migrate(*connection_, true);
    }
    if (recovery) {
        recovery->carriedOver = selectOperationIDs();
        swap.forget();
    }
    return recovery;
}

// Until the fresh file is complete, the damaged one keeps its name and its mark, so that nothing is
// lost when the disk is full, and a later opening tries again. From then on the swap only goes
// forward.
SQLiteStore::Recovery SQLiteStore::replaceDamaged(const DamagedDatabaseSwap& swap, const std::string& path,
                                                  bool planLost) {
    std::string failure;
    try {
        const auto journal = salvageJournal(path);
        auto fresh = buildFresh(swap.freshPath(), journal);
        fresh.rowsLost = fresh.rowsLost || planLost;
        swap.begin(noteOf(fresh));
        if (auto finished = finishSwap(swap).recovery)
            return *finished;
        throw std::system_error(ENOENT, std::generic_category(),
                                "the recovery's plan could not be read back");
    } catch (const SQLiteError& error) {
        failure = error.detail();
    } catch (const std::system_error& error) {
        failure = error.what();
    }
    connection_.reset();
    removeDatabaseFiles(swap.freshPath());
    placeDamageMark(path);
    SorvikLog::persistence.error("The damaged database could not be replaced and stays as it is: " + failure);
    Recovery failed;
    failed.failure = failure;
    return failed;
}

// A swap that cannot go on leaves the store refusing every call; the next opening goes on from the
// step that failed.
SQLiteStore::Resumed SQLiteStore::finishSwap(const DamagedDatabaseSwap& swap) {
    Recovery recovery;
    try {
        const auto outcome = swap.finish();
        if (!outcome.finished)
            return {.recovery = std::nullopt, .planLost = outcome.planLost};
        removeDamageMark(*path_);
        recovery = recoveryOf(outcome.finished->note);
        recovery.movedAside = outcome.finished->movedAside;
    } catch (const std::system_error& error) {
        SorvikLog::persistence.error(std::string("The damaged database could not be replaced yet: ") +
                                     error.what());
        recovery.failure = error.what();
    }
    return {.recovery = std::move(recovery)};
}

// In the rollback journal's mode, so that the closed file holds everything and has no log to go
// with it when renamed. Works on the store's connection, which the journal's writes use.
SQLiteStore::Recovery SQLiteStore::buildFresh(const std::string& fresh, const SalvagedJournal& journal) {
    // Left by an attempt that was cut off.
    removeDatabaseFiles(fresh);
    connection_ = std::make_unique<SQLiteConnection>(fresh);
    migrate(*connection_, false);
    auto written = restoreJournal(journal);
    connection_.reset();
    sync(fresh);
    return written;
}

// The pages are checked only when SQLite has reported damage, at this opening or in an earlier
// run: the check reads every page, seconds for a large file.
std::unique_ptr<SQLiteConnection> SQLiteStore::openUndamaged(const std::string& path) {
    auto connection = DatabaseFile::open(path, SQLiteConnection::Access::readWrite);
    try {
        if (!isDamageMarked(path) || !isDamaged(*connection)) {
            migrate(*connection, true);
            removeDamageMark(path);
            return connection;
        }
    } catch (const SQLiteError& error) {
        // Only SQLite's own failures can come from the file; the refusal of a newer version is ours.
        if (error.code() == 0 || !(error.reportsDamage() || isDamaged(*connection)))
            throw;
    }
    connection->keepFileUnchangedOnClose();
    return nullptr;
}

std::unique_ptr<SQLiteConnection> SQLiteStore::openMemory() {
    auto connection = std::make_unique<SQLiteConnection>(SQLiteConnection::memoryPath);
    migrate(*connection, false);
    return connection;
}

// The version is read before any pragma, so a file of a newer version is refused before anything
// (not even its journal mode) is written to it.
void SQLiteStore::migrate(SQLiteConnection& connection, bool writeAheadLog) {
    const auto version = readVersion(connection);
    if (version > schemaVersion) {
        connection.keepFileUnchangedOnClose();
        throw SQLiteError::openFailed("it was written by a newer version of Sorvik, schema version " +
                                      std::to_string(version));
    }
    if (writeAheadLog)
        connection.execute("PRAGMA journal_mode = WAL");
    connection.execute("PRAGMA synchronous = NORMAL");
    connection.execute("PRAGMA foreign_keys = ON");
    try {
        if (version == 0) {
            SQLiteTransaction transaction(connection);
            connection.execute(schemaText + std::to_string(schemaVersion) + ";");
            transaction.commit();
        } else if (!hasFolderColumns(connection)) {
            addFolderColumns(connection);
        }
    } catch (const SQLiteError& error) {
        throw SQLiteError::migrationFailed(error.detail(), error.code());
    }
}

// The journal learned the folder each item leaves after files of this version were first made:
// such a file gains the columns, empty, under the same version, so that an older build still opens
// it and only leaves them out of the rows it writes. A file without the table is left as it is.
void SQLiteStore::addFolderColumns(SQLiteConnection& connection) {
    auto table = connection.prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = "
                                    "'cleanup_entry'");
    if (!table.step() || table.integer(0) == 0)
        return;
    SQLiteTransaction transaction(connection);
    connection.execute("ALTER TABLE cleanup_entry ADD COLUMN folder_device INTEGER;"
                       "ALTER TABLE cleanup_entry ADD COLUMN folder_inode INTEGER;"
                       "ALTER TABLE cleanup_entry ADD COLUMN folder_birth_time REAL;");
    transaction.commit();
}

void SQLiteStore::deleteAllData() {
    perform([&] { deleteAll(); });
}

// The operation's own error tells the caller what it could not do; a recovery tells the listener.
void SQLiteStore::damageMet() {
    if (!path_ || damageMarked_)
        return;
    markDamaged();
    if (sessionInUse_)
        return;
    const auto found = reopenChecked();
    if (found && recoveryListener_)
        recoveryListener_(*found);
}

void SQLiteStore::markDamaged() {
    damageMarked_ = true;
    SorvikLog::persistence.error("The database reported damage; its pages are checked at the next opening");
    placeDamageMark(*path_);
}

// The log stays beside the file, so that it goes aside with the file and its salvage reads the
// journal's latest rows. A file whose pages pass the check is used on as it is. One that cannot be
// opened again leaves the store refusing every call with the reason.
std::optional<SQLiteStore::Recovery> SQLiteStore::reopenChecked() {
    connection_->keepFileUnchangedOnClose();
    checkpointer_.reset();
    connection_.reset();
    try {
        auto found = openFile(*path_);
        if (found) {
            const std::lock_guard lock(recoveryMutex_);
            recovery_ = found;
        }
        // A file that could not be replaced leaves the store refusing every call.
        if (!connection_)
            return found;
        checkpointer_ = std::make_unique<SQLiteCheckpointer>(*path_, *connection_);
        // Checked intact or replaced: damage met from now on is settled again.
        damageMarked_ = false;
        return found;
    } catch (const SQLiteError& error) {
        closedBy_ = error.detail();
    } catch (const std::system_error& error) {
        closedBy_ = error.what();
    }
    SorvikLog::persistence.error("The damaged database could not be opened again: " + *closedBy_);
    checkpointer_.reset();
    connection_.reset();
    return std::nullopt;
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
