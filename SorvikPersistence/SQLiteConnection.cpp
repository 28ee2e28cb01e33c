/*
 * Keeps one SQLite handle and turns failures to open, run, compile or checkpoint into SQLiteError.
 * Callers run whole scripts through execute or take a statement from prepare, which keeps
 * ownership in the cache and hands out a wrapper over the cached pointer. Failure texts come from
 * the handle, so they are copied before a later call on it can replace them.
 */
#include "SorvikPersistence/SQLiteConnection.hpp"

#include "SorvikPersistence/SQLiteError.hpp"

#include <sqlite3.h>

namespace sorvik {

namespace {

// Before SQLite starts: without it, every allocation of every connection takes one process-wide
// lock to count memory the store never asks about, and connections reading at once queue on it.
// Once SQLite has started the call fails harmlessly.
void turnOffMemoryStatistics() {
    static const bool done = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    (void)done;
}

} // namespace

SQLiteConnection::SQLiteConnection(const std::string& path, Access access) {
    turnOffMemoryStatistics();
    sqlite3* handle = nullptr;
    const int flags =
        SQLITE_OPEN_NOMUTEX |
        (access == Access::readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    const int result = sqlite3_open_v2(path.c_str(), &handle, flags, nullptr);
    if (result == SQLITE_OK && handle) {
        handle_ = handle;
        sqlite3_busy_timeout(handle_, 5000);
        return;
    }
    // SQLite usually hands back a handle even when opening fails, and it holds the reason: the
    // text is copied before closing frees it. Closing a null handle does nothing.
    std::string message = handle ? sqlite3_errmsg(handle) : "unknown error";
    sqlite3_close(handle);
    throw SQLiteError::openFailed(std::move(message), result);
}

SQLiteConnection::~SQLiteConnection() {
    // sqlite3_close refuses with SQLITE_BUSY while a statement is unfinalised, so the statements
    // go first.
    for (const auto& [sql, statement] : statementCache_)
        sqlite3_finalize(statement);
    sqlite3_close(handle_);
}

void SQLiteConnection::execute(const std::string& sql) {
    char* error = nullptr;
    const int result = sqlite3_exec(handle_, sql.c_str(), nullptr, nullptr, &error);
    if (result == SQLITE_OK)
        return;
    std::string message = error ? error : errorMessage();
    sqlite3_free(error);
    throw SQLiteError::statementFailed(std::move(message), result);
}

SQLiteStatement SQLiteConnection::prepare(const std::string& sql) {
    // One text has one statement, so two uses of it must not overlap: the second would reset the
    // first in mid-read. A reset alone keeps the old bindings, hence the clearing.
    if (const auto cached = statementCache_.find(sql); cached != statementCache_.end()) {
        sqlite3_reset(cached->second);
        sqlite3_clear_bindings(cached->second);
        return SQLiteStatement(cached->second);
    }
    sqlite3_stmt* statement = nullptr;
    const int result = sqlite3_prepare_v2(handle_, sql.c_str(), -1, &statement, nullptr);
    // Blank or comment-only text compiles to no statement with SQLITE_OK; it is refused too, with
    // code 0.
    if (result != SQLITE_OK || !statement) {
        sqlite3_finalize(statement);
        throw SQLiteError::statementFailed(errorMessage(), result);
    }
    statementCache_.emplace(sql, statement);
    return SQLiteStatement(statement);
}

std::string SQLiteConnection::errorMessage() const {
    return sqlite3_errmsg(handle_);
}

int SQLiteConnection::errorCode() const {
    return sqlite3_errcode(handle_) & 0xff;
}

std::int64_t SQLiteConnection::changes() const {
    return sqlite3_changes64(handle_);
}

void SQLiteConnection::keepFileUnchangedOnClose() {
    sqlite3_db_config(handle_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

void SQLiteConnection::onCommit(std::function<void(int logPages)> handler) {
    commitHandler_ = std::move(handler);
    if (!commitHandler_) {
        sqlite3_wal_autocheckpoint(handle_, defaultCheckpointPages);
        return;
    }
    const auto hook = [](void* context, sqlite3*, const char*, int logPages) {
        (*static_cast<std::function<void(int)>*>(context))(logPages);
        return SQLITE_OK;
    };
    // SQLite keeps the member's address, not a copy, so the handler has to live in the object. The
    // hook and automatic checkpointing share one slot: setting either replaces the other.
    sqlite3_wal_hook(handle_, hook, &commitHandler_);
}

void SQLiteConnection::checkpoint() {
    // Busy means another connection is folding the log already.
    const int result =
        sqlite3_wal_checkpoint_v2(handle_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (result != SQLITE_OK && result != SQLITE_BUSY)
        throw SQLiteError::statementFailed(errorMessage(), result);
}

} // namespace sorvik
