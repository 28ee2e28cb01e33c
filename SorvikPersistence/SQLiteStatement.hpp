// One use of a prepared statement that its connection keeps cached: bind parameters by number
// (from 1), step, read columns by index (from 0). The statement is reset when the use ends, so no
// read stays open between calls. Texts are bound and read with their length, so names and paths
// that are not UTF-8 keep their bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace sorvik {

class SQLiteStatement {
public:
    // The statement comes reset with its bindings cleared.
    explicit SQLiteStatement(sqlite3_stmt* statement) : statement_(statement) {}
    SQLiteStatement(const SQLiteStatement&) = delete;
    SQLiteStatement& operator=(const SQLiteStatement&) = delete;
    ~SQLiteStatement();

    // 64-bit values: an unsigned one is bound with its bit pattern by the caller's cast.
    void bindInteger(int index, std::int64_t value);
    // A count or limit; one beyond SQLite's integers covers everything.
    void bindCount(int index, std::size_t count);
    void bindReal(int index, double value);
    void bindText(int index, std::string_view text);
    // Bound without a copy: the bytes must stay in place until the statement is stepped and reset.
    void bindBorrowedText(int index, std::string_view text);
    // NULL when absent.
    void bindOptionalText(int index, const std::optional<std::string>& text);
    void bindOptionalReal(int index, std::optional<double> value);
    // NULL when absent; an empty buffer is a zero-length blob, not NULL.
    void bindOptionalBlob(int index, const std::optional<std::string>& bytes);

    // True with a row ready, false when done; any other result throws SQLiteError::statementFailed
    // with the connection's message.
    bool step();
    // Ready for the next row of bindings; earlier bindings stay until rebound.
    void reset();

    std::int64_t integer(int column) const;
    double real(int column) const;
    bool isNull(int column) const;
    // Absent for NULL.
    std::optional<std::string> text(int column) const;
    std::optional<std::string> blob(int column) const;

private:
    sqlite3_stmt* statement_;
};

} // namespace sorvik
