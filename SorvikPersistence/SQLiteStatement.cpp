/*
 * Wraps SQLite's bind, step and column calls around a statement that the connection's cache owns.
 * Binding and stepping check each result code and throw through fail, while the column getters
 * pass on what SQLite gives. Values are bound first, then step is called, and columns are read
 * only while it has returned true.
 */
#include "SorvikPersistence/SQLiteStatement.hpp"

#include "SorvikPersistence/SQLiteError.hpp"

#include <algorithm>
#include <cstdint>
#include <sqlite3.h>

namespace sorvik {

namespace {

// SQLite binds NULL for a null pointer, which an empty view may carry.
const char* bytesOf(std::string_view bytes) {
    return bytes.data() ? bytes.data() : "";
}

[[noreturn]] void fail(sqlite3_stmt* statement, int result) {
    // The message belongs to the connection, so it is fetched through the statement's handle
    // before unwinding resets the statement.
    throw SQLiteError::statementFailed(sqlite3_errmsg(sqlite3_db_handle(statement)), result);
}

void check(sqlite3_stmt* statement, int result) {
    if (result != SQLITE_OK)
        fail(statement, result);
}

} // namespace

SQLiteStatement::~SQLiteStatement() {
    // Only reset, not finalised, as the cache goes on using it. The code returned merely repeats a
    // failure of the last step, so it is dropped.
    sqlite3_reset(statement_);
}

void SQLiteStatement::bindInteger(int index, std::int64_t value) {
    check(statement_, sqlite3_bind_int64(statement_, index, value));
}

void SQLiteStatement::bindCount(int index, std::size_t count) {
    // Without the cap, a count of 2^64 - 1 would turn into -1 in the cast.
    bindInteger(index, static_cast<std::int64_t>(std::min<std::size_t>(count, INT64_MAX)));
}

void SQLiteStatement::bindReal(int index, double value) {
    check(statement_, sqlite3_bind_double(statement_, index, value));
}

void SQLiteStatement::bindText(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's text may go
    // away at once.
    check(statement_,
          sqlite3_bind_text64(statement_, index, bytesOf(text), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

void SQLiteStatement::bindBorrowedText(int index, std::string_view text) {
    check(statement_,
          sqlite3_bind_text64(statement_, index, bytesOf(text), text.size(), SQLITE_STATIC, SQLITE_UTF8));
}

void SQLiteStatement::bindOptionalText(int index, const std::optional<std::string>& text) {
    if (text)
        bindText(index, *text);
    else
        check(statement_, sqlite3_bind_null(statement_, index));
}

void SQLiteStatement::bindOptionalReal(int index, std::optional<double> value) {
    if (value)
        bindReal(index, *value);
    else
        check(statement_, sqlite3_bind_null(statement_, index));
}

void SQLiteStatement::bindOptionalBlob(int index, const std::optional<std::string>& bytes) {
    if (bytes)
        check(statement_,
              sqlite3_bind_blob64(statement_, index, bytesOf(*bytes), bytes->size(), SQLITE_TRANSIENT));
    else
        check(statement_, sqlite3_bind_null(statement_, index));
}

bool SQLiteStatement::step() {
    switch (const int result = sqlite3_step(statement_)) {
    case SQLITE_ROW:
        return true;
    case SQLITE_DONE:
        return false;
    default:
        fail(statement_, result);
    }
}

void SQLiteStatement::reset() {
    sqlite3_reset(statement_);
}

std::int64_t SQLiteStatement::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

double SQLiteStatement::real(int column) const {
    return sqlite3_column_double(statement_, column);
}

bool SQLiteStatement::isNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::optional<std::string> SQLiteStatement::text(int column) const {
    if (isNull(column))
        return std::nullopt;
    // The text is asked for before its size: the first call may convert the value to UTF-8, and
    // the size then counts the converted bytes. A null pointer for a value that is not NULL means
    // memory ran out.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    if (!bytes)
        return std::nullopt;
    return std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

std::optional<std::string> SQLiteStatement::blob(int column) const {
    if (isNull(column))
        return std::nullopt;
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement_, column));
    // SQLite gives a null pointer for a zero-length blob as well, so size 0 reads as an empty
    // string, keeping it apart from NULL.
    if (!bytes)
        return size == 0 ? std::optional<std::string>(std::in_place) : std::nullopt;
    return std::string(bytes, size);
}

} // namespace sorvik
