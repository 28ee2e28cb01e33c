#include "SorvikPersistence/SQLiteTransaction.hpp"

#include "SorvikPersistence/SQLiteError.hpp"

namespace sorvik {

SQLiteTransaction::SQLiteTransaction(SQLiteConnection& connection, Kind kind) : connection_(connection) {
    connection_.execute(kind == Kind::immediate ? "BEGIN IMMEDIATE" : "BEGIN");
}

SQLiteTransaction::~SQLiteTransaction() {
    if (committed_)
        return;
    try {
        connection_.execute("ROLLBACK");
    } catch (const SQLiteError&) {
        // Nothing was left to roll back: SQLite already ended the transaction.
    }
}

void SQLiteTransaction::commit() {
    connection_.execute("COMMIT");
    committed_ = true;
}

} // namespace sorvik
