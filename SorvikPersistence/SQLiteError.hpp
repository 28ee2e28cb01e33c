// The one error of the database layer: opening the file, running SQL and upgrading the schema.
#pragma once

#include <stdexcept>
#include <string>

namespace sorvik {

class SQLiteError : public std::runtime_error {
public:
    enum class Case { openFailed, statementFailed, migrationFailed };

    static SQLiteError openFailed(std::string detail);
    static SQLiteError statementFailed(std::string detail);
    static SQLiteError migrationFailed(std::string detail);

    Case which() const { return which_; }
    // SQLite's own text, or ours where SQLite has none.
    const std::string& detail() const { return detail_; }
    // The localised description shown to the user, naming the detail.
    std::string message() const;

    // Equal when of the same case with the same detail.
    friend bool operator==(const SQLiteError& a, const SQLiteError& b) {
        return a.which_ == b.which_ && a.detail_ == b.detail_;
    }

private:
    SQLiteError(Case which, std::string detail);

    Case which_;
    std::string detail_;
};

} // namespace sorvik
