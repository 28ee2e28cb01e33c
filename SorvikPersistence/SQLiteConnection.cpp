#include "SorvikPersistence/SQLiteConnection.hpp"

#include "SorvikPersistence/SQLiteError.hpp"

#include <sqlite3.h>

namespace sorvik {

SQLiteConnection::SQLiteConnection(const std::string& path) {
    sqlite3* handle = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &handle, flags, nullptr) == SQLITE_OK && handle) {
        handle_ = handle;
        sqlite3_busy_timeout(handle_, 5000);
        return;
    }
    std::string message = handle ? sqlite3_errmsg(handle) : "unknown error";
    sqlite3_close(handle);
    throw SQLiteError::openFailed(std::move(message));
}

SQLiteConnection::~SQLiteConnection() {
    for (const auto& [sql, statement] : statementCache_)
        sqlite3_finalize(statement);
    sqlite3_close(handle_);
}

void SQLiteConnection::execute(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(handle_, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK)
        return;
    std::string message = error ? error : errorMessage();
    sqlite3_free(error);
    throw SQLiteError::statementFailed(std::move(message));
}

SQLiteStatement SQLiteConnection::prepare(const std::string& sql) {
    if (const auto cached = statementCache_.find(sql); cached != statementCache_.end()) {
        sqlite3_reset(cached->second);
        sqlite3_clear_bindings(cached->second);
        return SQLiteStatement(cached->second);
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK || !statement) {
        sqlite3_finalize(statement);
        throw SQLiteError::statementFailed(errorMessage());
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

} // namespace sorvik
