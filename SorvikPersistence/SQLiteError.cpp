/*
 * Builds the database layer's errors through one factory for each case. The constructor fixes the
 * text of what() and cuts the code to its primary part, which the two classifying methods rely on;
 * message() formats the text anew from the stored case and detail.
 */
#include "SorvikPersistence/SQLiteError.hpp"

#include "SorvikCore/L10n.hpp"

#include <sqlite3.h>
#include <utility>

namespace sorvik {

namespace {

std::string describe(SQLiteError::Case which, const std::string& detail) {
    const FormatArgument argument(detail);
    switch (which) {
    case SQLiteError::Case::openFailed:
        return L10n::format("db.open", "The local scan database could not be opened (%@).", {argument});
    case SQLiteError::Case::statementFailed:
        return L10n::format("db.statement", "The local scan database reported an error (%@).", {argument});
    case SQLiteError::Case::migrationFailed:
        return L10n::format("db.migration", "The local scan database could not be upgraded (%@).",
                            {argument});
    }
    return detail;
}

} // namespace

// The base is initialised first, so describe reads the detail before it is moved into the member.
// The mask drops SQLite's extended part: 787, a foreign key failure, becomes 19,
// SQLITE_CONSTRAINT.
SQLiteError::SQLiteError(Case which, std::string detail, int code)
    : std::runtime_error(describe(which, detail)), which_(which), detail_(std::move(detail)),
      code_(code & 0xff) {}

SQLiteError SQLiteError::openFailed(std::string detail, int code) {
    return SQLiteError(Case::openFailed, std::move(detail), code);
}

SQLiteError SQLiteError::statementFailed(std::string detail, int code) {
    return SQLiteError(Case::statementFailed, std::move(detail), code);
}

SQLiteError SQLiteError::migrationFailed(std::string detail, int code) {
    return SQLiteError(Case::migrationFailed, std::move(detail), code);
}

bool SQLiteError::reportsDamage() const {
    return code_ == SQLITE_CORRUPT || code_ == SQLITE_NOTADB;
}

bool SQLiteError::violatesConstraint() const {
    return code_ == SQLITE_CONSTRAINT;
}

std::string SQLiteError::message() const {
    return describe(which_, detail_);
}

} // namespace sorvik
