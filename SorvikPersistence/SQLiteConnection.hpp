// The owner of one SQLite database handle and of the prepared statements made on it, cached by SQL
// text so that every distinct statement is compiled once. Not safe for concurrent use: the store
// that owns it runs one call at a time on its worker thread.
#pragma once

#include "SorvikPersistence/SQLiteStatement.hpp"

#include <cstdint>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace sorvik {

class SQLiteConnection {
public:
    // The literal path for an in-memory database.
    static constexpr const char* memoryPath = ":memory:";

    // Opens or creates the database read-write, without SQLite's own locking, with a busy timeout
    // of 5 s. Throws SQLiteError::openFailed.
    explicit SQLiteConnection(const std::string& path);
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

private:
    sqlite3* handle_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statementCache_;
};

} // namespace sorvik
