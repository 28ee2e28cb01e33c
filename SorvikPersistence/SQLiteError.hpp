// The one error of the database layer: opening the file, running SQL and upgrading the schema.
#pragma once

#include <stdexcept>
#include <string>

namespace sorvik {

class SQLiteError : public std::runtime_error {
public:
    enum class Case { openFailed, statementFailed, migrationFailed };

    // `code` is SQLite's primary result code, 0 where the failure is ours rather than SQLite's.
    static SQLiteError openFailed(std::string detail, int code = 0);
    static SQLiteError statementFailed(std::string detail, int code = 0);
    static SQLiteError migrationFailed(std::string detail, int code = 0);

    Case which() const { return which_; }
    int code() const { return code_; }
    // SQLite found the file is no database or its pages do not hold together.
    bool reportsDamage() const;
    // SQLite refused a row that breaks a constraint of the schema, such as a missing parent row.
    bool violatesConstraint() const;
    // SQLite's own text, or ours where SQLite has none.
    const std::string& detail() const { return detail_; }
    // The localised description shown to the user, naming the detail.
    std::string message() const;

    // Equal when of the same case with the same detail, whatever the code.
    friend bool operator==(const SQLiteError& a, const SQLiteError& b) {
        return a.which_ == b.which_ && a.detail_ == b.detail_;
    }

private:
    SQLiteError(Case which, std::string detail, int code);

    Case which_;
    std::string detail_;
    int code_;
};

} // namespace sorvik
