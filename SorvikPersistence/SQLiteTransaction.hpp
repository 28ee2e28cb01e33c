// One transaction, rolled back unless `commit` succeeds. An immediate one takes the write lock at
// the start, so a multi-row write takes effect whole or not at all; a reading one sees one state of
// the file from its first read to its end, whatever other connections write meanwhile.
#pragma once

#include "SorvikPersistence/SQLiteConnection.hpp"

namespace sorvik {

class SQLiteTransaction {
public:
    enum class Kind { immediate, reading };
    // "BEGIN IMMEDIATE", or "BEGIN" for reading; throws SQLiteError::statementFailed with nothing to
    // roll back.
    explicit SQLiteTransaction(SQLiteConnection& connection, Kind kind = Kind::immediate);
    SQLiteTransaction(const SQLiteTransaction&) = delete;
    SQLiteTransaction& operator=(const SQLiteTransaction&) = delete;
    // Rolls back unless committed; an error of the rollback is ignored.
    ~SQLiteTransaction();

    // Throws statementFailed; the transaction is then rolled back when it ends.
    void commit();

private:
    SQLiteConnection& connection_;
    bool committed_ = false;
};

} // namespace sorvik
