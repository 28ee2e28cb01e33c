// Reading what can still be read of a table in a damaged database: row by row in rowid order,
// stepping over the stretches SQLite finds damaged instead of giving up at the first of them.
#pragma once

#include "SorvikPersistence/SQLiteConnection.hpp"

#include <functional>
#include <string>

namespace sorvik::SQLiteSalvage {

// Hands every row of a rowid table that can be read to `row`, in rowid order. `selectAfter` reads
// the table's rows after the rowid bound to ?1 in rowid order, the rowid in column `rowidColumn`
// ("SELECT …, rowid FROM t WHERE rowid > ?1 ORDER BY rowid"). A row out of order counts as
// unreadable. Whether every row could be read, none stepped over. Throws SQLiteError when the text
// cannot be compiled, as for a table that is gone, and for a failure that is not damage (busy, out
// of memory, an error of input or output), which says nothing of the rows.
bool readRows(SQLiteConnection& connection, const std::string& selectAfter, int rowidColumn,
              const std::function<void(const SQLiteStatement&)>& row);

} // namespace sorvik::SQLiteSalvage
