// The owner of one SQLite database handle and of the prepared statements made on it, cached by SQL
// text so that every distinct statement is compiled once. Not safe for concurrent use: the store
// that owns it runs one call at a time on its worker thread.
#pragma once

#include "SorvikPersistence/SQLiteStatement.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace sorvik {

class SQLiteConnection {
public:
    // The literal path for an in-memory database.
    static constexpr const char* memoryPath = ":memory:";
    // The size of the write-ahead log, in pages, from which SQLite folds it into the file.
    static constexpr int defaultCheckpointPages = 1000;

    enum class Access { readWrite, readOnly };
    // Opens the database, without SQLite's own locking, with a busy timeout of 5 s: read-write,
    // creating it when missing, or read-only, when it must exist. Throws SQLiteError::openFailed.
    explicit SQLiteConnection(const std::string& path, Access access = Access::readWrite);
    SQLiteConnection(const SQLiteConnection&) = delete;
    SQLiteConnection& operator=(const SQLiteConnection&) = delete;
    // Finalises every cached statement, then closes the handle.
    ~SQLiteConnection();

    // Runs SQL that may hold several statements and returns no rows. Throws statementFailed.
    void execute(const std::string& sql);
    // The cached statement for this exact text, compiled on first use. Throws statementFailed.
    SQLiteStatement prepare(const std::string& sql);

    // The message and primary result code of the last failure.
    std::string errorMessage() const;
    int errorCode() const;
    // Rows changed by the last finished insert, update or delete.
    std::int64_t changes() const;
    // Closing then leaves a write-ahead log in place instead of folding it into the file, so a file
    // the store will not use keeps its bytes.
    void keepFileUnchangedOnClose();
    // In WAL mode: the handler hears the log's size in pages after each commit, in place of SQLite
    // folding the log into the file itself; an empty handler gives the folding back to SQLite.
    void onCommit(std::function<void(int logPages)> handler);
    // In WAL mode: folds as much of the log into the file as it can without waiting for readers or
    // writers. Throws statementFailed.
    void checkpoint();

private:
    sqlite3* handle_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statementCache_;
    std::function<void(int)> commitHandler_;
};

} // namespace sorvik
