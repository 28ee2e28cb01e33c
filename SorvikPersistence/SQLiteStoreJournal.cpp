// The cleanup journal and the cache of file hashes.
#include "SorvikCore/SorvikLog.hpp"
#include "SorvikPersistence/DatabaseFile.hpp"
#include "SorvikPersistence/SQLiteSalvage.hpp"
#include "SorvikPersistence/SQLiteStore.hpp"
#include "SorvikPersistence/SQLiteTransaction.hpp"

#include <sqlite3.h>

namespace sorvik {

namespace {

// Keeps the cleanup journal and the file hashes as rows: public calls pass through `perform` onto
// the worker, where private methods bind records to these statements or decode rows back into
// records. The SQL, the binding calls and the decoders are tied by position alone: parameters
// count from 1 in the order of the column list, result columns from 0 in the order of the SELECT,
// so a moved column must move in both places. For a damaged file, `salvageJournal` collects the
// readable rows first and `restoreJournal` then writes them through the same insert methods as
// ordinary saves.
const std::string upsertOperationSQL =
    "INSERT INTO cleanup_operation (id, created_at, finished_at, state, is_dry_run, planned_bytes, "
    "moved_bytes, item_count)\n"
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)\n"
    "ON CONFLICT(id) DO UPDATE SET finished_at = excluded.finished_at, state = excluded.state,\n"
    "    moved_bytes = excluded.moved_bytes, item_count = excluded.item_count, planned_bytes = "
    "excluded.planned_bytes";

// OR REPLACE settles a repeated id by dropping the old row. It does not settle a foreign key: in
// SQLite such a violation still fails the statement, which `restoreJournal` counts on.
const std::string insertEntrySQL =
    "INSERT OR REPLACE INTO cleanup_entry (id, operation_id, original_path, trash_path, allocated_bytes, "
    "category, safety,\n"
    "    rule_identifier, explanation, status, message, updated_at, folder_device, folder_inode, "
    "folder_birth_time)\n"
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)";

const std::string selectRecentOperationsSQL =
    "SELECT id, created_at, finished_at, state, is_dry_run, planned_bytes, moved_bytes, item_count\n"
    "FROM cleanup_operation ORDER BY created_at DESC LIMIT ?1";

const std::string selectOperationIDsSQL = "SELECT id FROM cleanup_operation";

const std::string selectEntryColumns =
    "SELECT id, operation_id, original_path, trash_path, allocated_bytes, category, safety, rule_identifier, "
    "explanation,\n    status, message, updated_at, ";
const std::string folderColumns = "folder_device, folder_inode, folder_birth_time";
// Joined at start-up from the two strings above. Strings within one source file are initialised in
// the order they are defined, so this must stay below them.
const std::string entriesForOperationSQL =
    selectEntryColumns + folderColumns + " FROM cleanup_entry WHERE operation_id = ?1 ORDER BY original_path";
// The entry updated longest ago comes first.
const std::string entriesWithStatusSQL =
    selectEntryColumns + folderColumns + " FROM cleanup_entry WHERE status = ?1 ORDER BY updated_at";

// For reading a damaged file row by row; the rowid comes last, after the columns the rows decode.
const std::string salvageOperationsSQL =
    "SELECT id, created_at, finished_at, state, is_dry_run, planned_bytes, moved_bytes, item_count, rowid\n"
    "FROM cleanup_operation WHERE rowid > ?1 ORDER BY rowid";
// Twelve columns from `selectEntryColumns` (0 to 11) and three for the folder (12 to 14) put the
// rowid at 15. A column added to either list shifts it.
constexpr int salvageEntryRowidColumn = 15;
// A file made before the folder columns reads them as empty.
std::string salvageEntriesSQL(bool withFolder) {
    // The three NULLs hold the places of the missing columns, so the rowid stays at 15 for old
    // files too, and the decoder finds 12 and 13 null and leaves the folder unset.
    return selectEntryColumns + (withFolder ? folderColumns : "NULL, NULL, NULL") +
           ", rowid FROM cleanup_entry WHERE rowid > ?1 ORDER BY rowid";
}

const std::string selectRecordSQL =
    "SELECT path, file_identifier, size, modified, partial_hash, full_hash FROM file_hash WHERE path = ?1";
const std::string insertRecordSQL =
    "INSERT OR REPLACE INTO file_hash (path, file_identifier, size, modified, "
    "partial_hash, full_hash) VALUES (?1, ?2, ?3, ?4, ?5, ?6)";

// A null column and text that is no UUID give the same answer, none, so callers treat both as an
// unusable row.
std::optional<Uuid> uuidColumn(const SQLiteStatement& row, int column) {
    const auto text = row.text(column);
    return text ? Uuid::parse(*text) : std::nullopt;
}

// None when the id or state cannot be understood.
std::optional<CleanupOperation> decodeOperationRow(const SQLiteStatement& row) {
    const auto id = uuidColumn(row, 0);
    if (!id)
        return std::nullopt;
    const auto stateText = row.text(3);
    const auto state = stateText ? cleanupOperationStateFromRawValue(*stateText) : std::nullopt;
    if (!state)
        return std::nullopt;
    CleanupOperation operation;
    operation.id = *id;
    operation.createdAt = Date{row.real(1)};
    // A null finish time leaves `finishedAt` unset; read as a number it would become 0, a real
    // date.
    if (!row.isNull(2))
        operation.finishedAt = Date{row.real(2)};
    operation.state = *state;
    operation.isDryRun = row.integer(4) != 0;
    operation.plannedBytes = row.integer(5);
    operation.movedBytes = row.integer(6);
    operation.itemCount = row.integer(7);
    return operation;
}

// None when the id, the operation's id or the status cannot be understood; an unknown category or
// safety reads as unknown.
std::optional<CleanupJournalEntry> decodeEntryRow(const SQLiteStatement& row) {
    const auto id = uuidColumn(row, 0);
    if (!id)
        return std::nullopt;
    const auto operationID = uuidColumn(row, 1);
    if (!operationID)
        return std::nullopt;
    const auto statusText = row.text(9);
    const auto status = statusText ? cleanupEntryStatusFromRawValue(*statusText) : std::nullopt;
    if (!status)
        return std::nullopt;
    const auto categoryText = row.text(5);
    CleanupJournalEntry entry;
    entry.id = *id;
    entry.operationID = *operationID;
    entry.originalPath = row.text(2).value_or("");
    entry.trashPath = row.text(3);
    entry.allocatedBytes = row.integer(4);
    entry.category = (categoryText ? fileCategoryFromRawValue(*categoryText) : std::nullopt)
                         .value_or(FileCategory::unknown);
    entry.safetyLevel =
        safetyLevelFromRawValue(static_cast<std::uint8_t>(row.integer(6))).value_or(SafetyLevel::unknown);
    entry.ruleIdentifier = row.text(7);
    entry.explanation = row.text(8).value_or("");
    entry.status = *status;
    entry.message = row.text(10);
    entry.updatedAt = Date{row.real(11)};
    // Device and inode count only as a pair, while the birth time may be missing by itself. The
    // casts undo those in `insertEntry`: SQLite integers are signed 64-bit, so an inode of 2^64 -
    // 1 is stored as -1 and comes back as 2^64 - 1.
    if (!row.isNull(12) && !row.isNull(13))
        entry.originalFolder = FolderIdentity{
            .device = static_cast<std::uint64_t>(row.integer(12)),
            .inode = static_cast<std::uint64_t>(row.integer(13)),
            .birthTime = row.isNull(14) ? std::nullopt : std::optional(Date{row.real(14)}),
        };
    return entry;
}

} // namespace

// Read-only, so the damaged file keeps its bytes; with its log, which holds the latest writes.
SQLiteStore::SalvagedJournal SQLiteStore::salvageJournal(const std::string& path) {
    SalvagedJournal journal;
    try {
        const auto damaged = DatabaseFile::open(path, SQLiteConnection::Access::readOnly);
        // SQLite normally writes the log back into the database when its last connection closes.
        // This is set before the first read so that it also holds when a later step throws.
        damaged->keepFileUnchangedOnClose();
        // A row that reads but cannot be understood is as lost as one on a damaged page.
        const bool operationsWhole =
            SQLiteSalvage::readRows(*damaged, salvageOperationsSQL, 8, [&](const SQLiteStatement& row) {
                if (auto operation = decodeOperationRow(row))
                    journal.operations.push_back(*operation);
                else
                    journal.whole = false;
            });
        // The columns are looked up first because a SELECT naming a missing one fails to prepare
        // with SQLITE_ERROR, which the handler below would take for a lost table, giving up all
        // entries of an older file.
        const auto entriesSQL = salvageEntriesSQL(hasFolderColumns(*damaged));
        const bool entriesWhole = SQLiteSalvage::readRows(
            *damaged, entriesSQL, salvageEntryRowidColumn, [&](const SQLiteStatement& row) {
                if (auto entry = decodeEntryRow(row))
                    journal.entries.push_back(std::move(*entry));
                else
                    journal.whole = false;
            });
        // A row can be lost in two ways, stepped over by the reader or refused by a decoder;
        // either one, in either table, makes the journal incomplete.
        journal.whole = journal.whole && operationsWhole && entriesWhole;
        // Reached only when both tables were gone through; an exception before this leaves it
        // false.
        journal.read = true;
    } catch (const SQLiteError& error) {
        // A table the damaged schema no longer names is as lost as one on damaged pages; a busy,
        // unreadable or full file says nothing of its rows, and the recovery waits for a better time.
        if (!error.reportsDamage() && error.code() != SQLITE_ERROR)
            throw;
        SorvikLog::persistence.error("The cleanup journal of the damaged database could not be read: " +
                                     error.detail());
    }
    return journal;
}

// Only a row the fresh schema refuses is left out; any other failure, such as a full disk, leaves the
// fresh file unfinished and is thrown.
SQLiteStore::Recovery SQLiteStore::restoreJournal(const SalvagedJournal& journal) {
    // Expects `connection_` to be the open fresh database, and counts what is really written, not
    // what was salvaged.
    Recovery written;
    written.journalRead = journal.read;
    written.rowsLost = !journal.whole;
    SQLiteTransaction transaction(*connection_);
    // Operations go in before entries, since an entry is refused while its operation is absent;
    // the other order would drop them all.
    for (const auto& operation : journal.operations) {
        upsertOperation(operation);
        ++written.operations;
    }
    for (const auto& entry : journal.entries) {
        try {
            insertEntry(entry);
        } catch (const SQLiteError& error) {
            // Its operation was lost with the damaged pages.
            if (!error.violatesConstraint())
                throw;
            // SQLite undoes only the refused statement, so the transaction stays open and earlier
            // rows remain. With 2 operations and 3 entries, one of them belonging to a lost
            // operation, the result is 2 operations, 2 entries and `rowsLost` true.
            written.rowsLost = true;
            continue;
        }
        ++written.entries;
        // Counted only after the insert succeeded, so `restorable` never exceeds `entries`.
        if (entry.canRestore())
            ++written.restorable;
    }
    // The counts are returned only once the commit has succeeded; if it throws, the caller gets
    // none.
    transaction.commit();
    return written;
}

void SQLiteStore::saveOperation(const CleanupOperation& operation) {
    perform([&] { upsertOperation(operation); });
}

void SQLiteStore::updateOperation(const CleanupOperation& operation) {
    // The upsert serves both calls, so updating an operation that was never saved inserts it.
    saveOperation(operation);
}

void SQLiteStore::saveEntry(const CleanupJournalEntry& entry) {
    perform([&] { insertEntry(entry); });
}

std::vector<CleanupOperation> SQLiteStore::recentOperations(std::size_t limit) {
    return perform([&] { return selectRecentOperations(limit); });
}

std::vector<CleanupJournalEntry> SQLiteStore::entriesForOperation(const Uuid& operationID) {
    // The temporary string behind the key lives until the whole return expression ends, which
    // covers the query.
    return perform([&] { return selectEntries(entriesForOperationSQL, operationID.string()); });
}

std::vector<CleanupJournalEntry> SQLiteStore::entriesWithStatus(CleanupEntryStatus status) {
    return perform([&] { return selectEntries(entriesWithStatusSQL, rawValue(status)); });
}

std::unordered_map<std::string, FileHashRecord> SQLiteStore::loadRecords(std::span<const std::string> paths) {
    // Paths without a stored record are simply absent from the map.
    return perform([&] { return selectRecords(paths); });
}

void SQLiteStore::saveRecords(std::span<const FileHashRecord> records) {
    perform([&] { insertRecords(records); });
}

// An existing row keeps its creation time and dry-run flag and is updated in place, so its journal
// entries stay.
void SQLiteStore::upsertOperation(const CleanupOperation& operation) {
    // Opens no transaction, so it joins the one `restoreJournal` holds; called through
    // `saveOperation`, the single statement commits by itself.
    auto statement = connection_->prepare(upsertOperationSQL);
    statement.bindText(1, operation.id.string());
    statement.bindReal(2, operation.createdAt.secondsSinceReference);
    // An unset finish time is written as NULL, and on an existing row this clears the time stored
    // before.
    statement.bindOptionalReal(
        3, operation.finishedAt ? std::optional(operation.finishedAt->secondsSinceReference) : std::nullopt);
    statement.bindText(4, rawValue(operation.state));
    statement.bindInteger(5, operation.isDryRun ? 1 : 0);
    statement.bindInteger(6, operation.plannedBytes);
    statement.bindInteger(7, operation.movedBytes);
    statement.bindInteger(8, operation.itemCount);
    statement.step();
}

void SQLiteStore::insertEntry(const CleanupJournalEntry& entry) {
    // The whole row is replaced, so the entry must be complete: a trash path left unset here
    // erases the one saved earlier. Like `upsertOperation`, it leaves transactions to the caller.
    auto statement = connection_->prepare(insertEntrySQL);
    statement.bindText(1, entry.id.string());
    statement.bindText(2, entry.operationID.string());
    statement.bindText(3, entry.originalPath);
    statement.bindOptionalText(4, entry.trashPath);
    statement.bindInteger(5, entry.allocatedBytes);
    statement.bindText(6, rawValue(entry.category));
    statement.bindInteger(7, rawValue(entry.safetyLevel));
    statement.bindOptionalText(8, entry.ruleIdentifier);
    statement.bindText(9, entry.explanation);
    statement.bindText(10, rawValue(entry.status));
    statement.bindOptionalText(11, entry.message);
    statement.bindReal(12, entry.updatedAt.secondsSinceReference);
    const auto& folder = entry.originalFolder;
    // Parameters never bound are NULL in SQLite, so without a folder 13 and 14 need no call. This
    // relies on the statement being freshly prepared; a reused one would keep its old bindings.
    if (folder) {
        statement.bindInteger(13, static_cast<std::int64_t>(folder->device));
        statement.bindInteger(14, static_cast<std::int64_t>(folder->inode));
    }
    statement.bindOptionalReal(15, folder && folder->birthTime
                                       ? std::optional(folder->birthTime->secondsSinceReference)
                                       : std::nullopt);
    statement.step();
}

bool SQLiteStore::hasFolderColumns(SQLiteConnection& connection) {
    // A missing table yields no rows and so a count of 0, not an error. `folder_device` alone
    // stands for all three folder columns.
    auto statement = connection.prepare(
        "SELECT count(*) FROM pragma_table_info('cleanup_entry') WHERE name = 'folder_device'");
    return statement.step() && statement.integer(0) > 0;
}

std::vector<CleanupOperation> SQLiteStore::selectRecentOperations(std::size_t limit) {
    auto statement = connection_->prepare(selectRecentOperationsSQL);
    statement.bindCount(1, limit);
    std::vector<CleanupOperation> operations;
    // Rows that cannot be decoded are skipped but still use up the limit: with a limit of 10 and
    // one such row among the newest ten, 9 operations come back.
    while (statement.step())
        if (auto operation = decodeOperationRow(statement))
            operations.push_back(*operation);
    return operations;
}

std::set<Uuid> SQLiteStore::selectOperationIDs() {
    auto statement = connection_->prepare(selectOperationIDsSQL);
    std::set<Uuid> ids;
    // An id that does not parse is left out, and the set folds repeated ones.
    while (statement.step())
        if (const auto id = uuidColumn(statement, 0))
            ids.insert(*id);
    return ids;
}

std::vector<CleanupJournalEntry> SQLiteStore::selectEntries(const std::string& sql, std::string_view key) {
    // The statement passed in must take a single text parameter and return columns in the order
    // `decodeEntryRow` expects.
    auto statement = connection_->prepare(sql);
    statement.bindText(1, key);
    std::vector<CleanupJournalEntry> entries;
    while (statement.step())
        if (auto entry = decodeEntryRow(statement))
            entries.push_back(std::move(*entry));
    return entries;
}

std::unordered_map<std::string, FileHashRecord>
SQLiteStore::selectRecords(std::span<const std::string> paths) {
    // Prepared once and run again for each path, which spares parsing the SQL every time.
    auto statement = connection_->prepare(selectRecordSQL);
    std::unordered_map<std::string, FileHashRecord> records;
    for (const auto& path : paths) {
        statement.bindText(1, path);
        // The path is the primary search key, so a single step is enough. A path listed twice is
        // looked up twice and overwrites its own map entry with the same key.
        if (statement.step())
            records.insert_or_assign(path,
                                     FileHashRecord{path, static_cast<std::uint64_t>(statement.integer(1)),
                                                    statement.integer(2), statement.real(3),
                                                    statement.text(4), statement.text(5)});
        // Needed on a hit and on a miss alike: SQLite refuses new bindings on a statement that has
        // been stepped and not reset.
        statement.reset();
    }
    return records;
}

// Of two records of one path in the list the later wins, as the rows replace each other.
void SQLiteStore::insertRecords(std::span<const FileHashRecord> records) {
    // Returns before a write transaction is begun for nothing.
    if (records.empty())
        return;
    // One transaction for the whole list makes it all or nothing, and spares a commit for each
    // row.
    SQLiteTransaction transaction(*connection_);
    {
        // The inner block ends the statement's life before the commit below.
        auto statement = connection_->prepare(insertRecordSQL);
        for (const auto& record : records) {
            statement.bindText(1, record.path);
            statement.bindInteger(2, static_cast<std::int64_t>(record.fileIdentifier));
            statement.bindInteger(3, record.size);
            statement.bindReal(4, record.modified);
            // Both hashes are written each time, so a record without a full hash replaces a stored
            // one with NULL.
            statement.bindOptionalText(5, record.partialHash);
            statement.bindOptionalText(6, record.fullHash);
            statement.step();
            statement.reset();
        }
    }
    transaction.commit();
}

} // namespace sorvik
