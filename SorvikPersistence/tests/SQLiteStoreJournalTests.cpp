/*
 * Saves cleanup operations, their entries and file hashes through the store and reads them back,
 * comparing whole records and their order. An operation has to be saved before its entries, which
 * refer to it by its identifier. Tests of what reaches the disk close the store and open another
 * on the same path, or use a second plain connection to change or count rows. The last test fills
 * the six tables, erases them and goes on using the same store.
 */
#include "RawDatabase.hpp"
#include "SorvikPersistence/SQLiteError.hpp"
#include "StoreRecords.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

using namespace sorvik::testing;

std::vector<std::string> originalPaths(const std::vector<CleanupJournalEntry>& entries) {
    std::vector<std::string> paths;
    for (const auto& entry : entries)
        paths.push_back(entry.originalPath);
    return paths;
}

// The modification time ends in .125, an eighth, which a double holds exactly, so a record read
// back can be compared with == without a tolerance. Two records for one path differ by their
// identifier or full hash, which tells a test which write it got.
FileHashRecord record(std::string path, std::uint64_t identifier = 1, std::optional<std::string> full = {}) {
    return FileHashRecord{std::move(path), identifier, 4096, 700'000'000.125, "partial", std::move(full)};
}

TEST(SQLiteStoreJournal, OperationUpdatesKeepTheCreationAndDryRunFlag) {
    SQLiteStore store;
    const auto first = operation(100, true);
    store.saveOperation(first);
    store.saveEntry(entry(first.id, "/kept"));

    // The changed creation time and dry-run flag are there to be ignored: the expected record
    // below takes these two from the first save and the rest from this one.
    auto later = first;
    later.createdAt = Date{999};
    later.isDryRun = false;
    later.finishedAt = Date{150};
    later.state = CleanupOperationState::completedWithIssues;
    later.plannedBytes = 10;
    later.movedBytes = 7;
    later.itemCount = 3;
    store.updateOperation(later);

    auto expected = later;
    expected.createdAt = first.createdAt;
    expected.isDryRun = true;
    EXPECT_EQ(store.recentOperations(10), std::vector{expected});
    // An update done by deleting and inserting the operation again could take its entries with it.
    EXPECT_EQ(store.entriesForOperation(first.id).size(), 1u) << "the operation's entries stay";
}

TEST(SQLiteStoreJournal, RecentOperationsNewestFirstWithinTheLimit) {
    SQLiteStore store;
    const auto oldest = operation(1), newest = operation(3), middle = operation(2);
    // Saved in the order 1, 3, 2, so neither the order of insertion nor its reverse passes for
    // newest first.
    for (const auto& saved : {oldest, newest, middle})
        store.saveOperation(saved);
    EXPECT_TRUE(store.recentOperations(0).empty());
    EXPECT_EQ(store.recentOperations(2), (std::vector{newest, middle}));
}

TEST(SQLiteStoreJournal, EntriesRoundTripAndAreReplacedWhole) {
    StoreFolder folder;
    const auto saved = operation(1);
    auto first = entry(saved.id, std::string("/home/u/caf\xe9", 12));
    first.trashPath = std::string("/home/u/.local/share/Trash/files/caf\xe9", 38);
    first.allocatedBytes = 1 << 30;
    first.category = FileCategory::caches;
    first.safetyLevel = SafetyLevel::highRisk;
    first.ruleIdentifier = "caches.user";
    first.explanation = "Cache files.";
    first.status = CleanupEntryStatus::movedToTrash;
    first.message = "Moved.";
    // The inode lies above the largest signed 64-bit integer, which is the widest integer SQLite
    // stores. Its bits read as a signed number are -16, and they have to come back as the same
    // unsigned value.
    first.originalFolder = FolderIdentity{2049, 0xFFFF'FFFF'FFFF'FFF0, Date{812'345'678.25}};
    {
        SQLiteStore store(folder.path);
        store.saveOperation(saved);
        store.saveEntry(entry(saved.id, "/replaced"));
        store.saveEntry(first);
    }
    SQLiteStore store(folder.path);
    const auto stored = store.entriesForOperation(saved.id);
    ASSERT_EQ(stored.size(), 2u);
    // This entry was saved last but comes first, because entries are ordered by path and "/home"
    // sorts before "/replaced".
    EXPECT_EQ(stored[0], first);

    // A new record under the identifier of a stored one: the result still has two entries, and the
    // replaced one carries the new status, time and folder, with the birth time left absent.
    auto second = entry(saved.id, "/replaced", 5, CleanupEntryStatus::restored);
    second.id = stored[1].id;
    second.originalFolder = FolderIdentity{.device = 7, .inode = 8, .birthTime = std::nullopt};
    store.saveEntry(second);
    EXPECT_EQ(store.entriesForOperation(saved.id), (std::vector{first, second}));
}

TEST(SQLiteStoreJournal, EntryOfAnUnknownOperationIsRefused) {
    SQLiteStore store;
    EXPECT_THROW(store.saveEntry(entry(Uuid::random(), "/a")), SQLiteError);
}

TEST(SQLiteStoreJournal, EntriesOfAnOperationInByteOrderOfTheirPaths) {
    SQLiteStore store;
    const auto saved = operation(1), other = operation(2);
    store.saveOperation(saved);
    store.saveOperation(other);
    // By bytes, "B" (0x42) comes before "a" (0x61), a path before the longer one it begins, and
    // the two-byte letter starting with 0xC3 last. A comparison that ignores case would put "/B"
    // next to "/b".
    for (const auto* path : {"/b", "/a/x", "/B", "/a", "/\xc3\xa9"})
        store.saveEntry(entry(saved.id, path));
    store.saveEntry(entry(other.id, "/other"));
    EXPECT_EQ(originalPaths(store.entriesForOperation(saved.id)),
              (std::vector<std::string>{"/B", "/a", "/a/x", "/b", "/\xc3\xa9"}));
    EXPECT_TRUE(store.entriesForOperation(Uuid::random()).empty());
}

TEST(SQLiteStoreJournal, EntriesWithAStatusAcrossOperationsOldestUpdateFirst) {
    SQLiteStore store;
    const auto first = operation(1), second = operation(2);
    store.saveOperation(first);
    store.saveOperation(second);
    // The updates at 10, 20 and 30 alternate between the two operations, so the result is right
    // only if the order runs across operations. The entry at 5 is the oldest but has another
    // status.
    store.saveEntry(entry(first.id, "/late", 30));
    store.saveEntry(entry(second.id, "/early", 10));
    store.saveEntry(entry(first.id, "/middle", 20));
    store.saveEntry(entry(second.id, "/moved", 5, CleanupEntryStatus::movedToTrash));
    EXPECT_EQ(originalPaths(store.entriesWithStatus(CleanupEntryStatus::pending)),
              (std::vector<std::string>{"/early", "/middle", "/late"}));
    EXPECT_EQ(originalPaths(store.entriesWithStatus(CleanupEntryStatus::movedToTrash)),
              std::vector<std::string>{"/moved"});
    EXPECT_TRUE(store.entriesWithStatus(CleanupEntryStatus::failed).empty());
}

TEST(SQLiteStoreJournal, RowsThatCannotBeReadAreSkippedOrDefaulted) {
    StoreFolder folder;
    SQLiteStore store(folder.path);
    const auto saved = operation(1), unreadable = operation(2);
    store.saveOperation(saved);
    store.saveOperation(unreadable);
    auto category = entry(saved.id, "/category", 1);
    category.category = FileCategory::logs;
    category.safetyLevel = SafetyLevel::safe;
    const auto status = entry(saved.id, "/status", 2), id = entry(saved.id, "/id", 3);
    // Inside this loop saved means an entry and hides the operation of that name, which the lines
    // after the loop use again.
    for (const auto& saved : {category, status, id})
        store.saveEntry(saved);
    RawDatabase(folder.path)
        .execute("UPDATE cleanup_entry SET category = 'Caches', safety = 9 WHERE original_path = '/category';"
                 "UPDATE cleanup_entry SET status = 'lost' WHERE original_path = '/status';"
                 "UPDATE cleanup_entry SET id = 'x' WHERE original_path = '/id';"
                 "UPDATE cleanup_operation SET state = 'paused' WHERE id = '" +
                 unreadable.id.string() + "';");
    // An unreadable category or safety level falls back to unknown and the entry stays. An
    // unreadable status or identifier drops the entry, and an unreadable state drops the
    // operation.
    auto expected = category;
    expected.category = FileCategory::unknown;
    expected.safetyLevel = SafetyLevel::unknown;
    EXPECT_EQ(store.entriesForOperation(saved.id), std::vector{expected});
    EXPECT_EQ(store.entriesWithStatus(CleanupEntryStatus::pending), std::vector{expected});
    EXPECT_EQ(store.recentOperations(10), std::vector{saved});
}

TEST(SQLiteStoreHashes, RecordsRoundTripKeyedByTheAskedPath) {
    StoreFolder folder;
    const auto stored = record(std::string("/data/\xff.bin", 10), 0xFFFF'FFFF'FFFF'FFFFu, "full");
    const auto noHashes = FileHashRecord{"/data/none", 2, 0, 0, std::nullopt, std::nullopt};
    { SQLiteStore(folder.path).saveRecords(std::vector{stored, noHashes}); }
    SQLiteStore store(folder.path);
    // Four paths are asked for, one of them twice and one not stored, so the result holds two
    // records.
    const std::vector<std::string> asked{stored.path, "/data/missing", stored.path, noHashes.path};
    const auto found = store.loadRecords(asked);
    EXPECT_EQ(found.size(), 2u);
    EXPECT_EQ(found.at(stored.path), stored);
    EXPECT_EQ(found.at(noHashes.path), noHashes);
    EXPECT_TRUE(store.loadRecords({}).empty());
    const std::string missing = "/nowhere";
    EXPECT_TRUE(store.loadRecords(std::span(&missing, 1)).empty());
}

TEST(SQLiteStoreHashes, LaterWriteOfAPathWins) {
    SQLiteStore store;
    // Within one batch the second record for "/a" replaces the first; across batches the second
    // call replaces "/b" with its full hash.
    store.saveRecords(std::vector{record("/a", 1), record("/a", 2), record("/b", 3)});
    store.saveRecords(std::vector{record("/b", 4, "full")});
    const std::vector<std::string> paths{"/a", "/b"};
    const auto found = store.loadRecords(paths);
    EXPECT_EQ(found.at("/a"), record("/a", 2));
    EXPECT_EQ(found.at("/b"), record("/b", 4, "full"));
}

TEST(SQLiteStoreHashes, EmptyBatchStartsNoTransaction) {
    StoreFolder folder;
    SQLiteStore store(folder.path);
    RawDatabase writer(folder.path);
    // The other connection now holds the write lock, so a write transaction begun by the store
    // could not get it and the call would fail.
    writer.execute("BEGIN IMMEDIATE");
    EXPECT_NO_THROW(store.saveRecords({}));
    writer.execute("ROLLBACK");
}

TEST(SQLiteStoreErasing, DeletingAllDataEmptiesEveryTableAndTheStoreStaysUsable) {
    StoreFolder folder;
    SQLiteStore store(folder.path);
    const auto scan = session(1, ScanSessionState::inProgress);
    store.saveSession(scan);
    store.saveNodes(std::vector{node(0)}, scan.id);
    store.saveIssues(std::vector{ScanIssue{Uuid::random(), ScanIssue::Kind::notFound, "/x", std::nullopt}},
                     scan.id);
    const auto cleanup = operation(1);
    store.saveOperation(cleanup);
    store.saveEntry(entry(cleanup.id, "/a"));
    store.saveRecords(std::vector{record("/a")});

    store.deleteAllData();
    RawDatabase raw(folder.path);
    for (const auto* table :
         {"scan_session", "scan_node", "scan_issue", "cleanup_operation", "cleanup_entry", "file_hash"})
        EXPECT_EQ(raw.integer(std::string("SELECT count(*) FROM ") + table), 0) << table;
    // The version stays at 1 because the rows are erased and the tables are kept, so the store can
    // save again without creating its schema.
    EXPECT_EQ(raw.integer("PRAGMA user_version"), 1);
    EXPECT_EQ(store.markUnfinishedSessionsInterrupted(), 0);
    EXPECT_TRUE(store.recentSessions(10).empty());
    EXPECT_TRUE(store.entriesWithStatus(CleanupEntryStatus::pending).empty());

    const auto again = session(2);
    store.saveSession(again);
    store.saveNodes(std::vector{node(0)}, again.id);
    EXPECT_EQ(store.loadNodes(again.id).size(), 1u);
    // The operation saved before the erasing goes in again under its old identifier, which would
    // collide with a row left behind.
    store.saveOperation(cleanup);
    EXPECT_EQ(store.recentOperations(1), std::vector{cleanup});
}

} // namespace
} // namespace sorvik
