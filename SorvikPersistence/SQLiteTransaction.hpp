// One immediate transaction: the write lock is taken at the start, and everything is rolled back
// unless `commit` succeeds, so a multi-row write takes effect whole or not at all.
#pragma once

#include "SorvikPersistence/SQLiteConnection.hpp"

namespace sorvik {

class SQLiteTransaction {
public:
    // "BEGIN IMMEDIATE"; throws SQLiteError::statementFailed with nothing to roll back.
    explicit SQLiteTransaction(SQLiteConnection& connection);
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
