/*
 * These tests save scan sessions, with their nodes and issues, through the store and compare what
 * comes back field by field. Each test builds its own store, in a temporary folder or without a
 * path, so tests share no state. A session is saved before its nodes, because a foreign key
 * refuses nodes of an unknown session. Where a test must see or damage stored columns, hold a lock
 * or add a trigger, it opens a second, raw connection on the same file. Large sessions are also
 * read in runs through a visitor, and one test calls the store from several threads.
 */
#include "NamedPipe.hpp"
#include "RawDatabase.hpp"
#include "SorvikCore/ScanTree.hpp"
#include "SorvikCore/ScanTreeError.hpp"
#include "SorvikPersistence/SQLiteError.hpp"
#include "SorvikTestSupport/PipeWatchdog.hpp"
#include "StoreRecords.hpp"

#include <chrono>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>
#include <thread>

namespace sorvik {
namespace {

using namespace sorvik::testing;

// A node with every field away from its default and at the edges of its width.
PersistedNode fullNode(std::uint32_t id, std::uint32_t parentID, std::string name) {
    PersistedNode row;
    row.id = id;
    row.parentID = parentID;
    row.name = std::move(name);
    row.flags = NodeFlags(0xFFFF);
    row.state = ScanState::skipped;
    row.logicalSize = std::numeric_limits<std::int64_t>::max();
    // Negative sizes and counts must survive as well as the largest ones, so the signed fields
    // take values from both ends.
    row.allocatedSize = -1;
    row.fileCount = std::numeric_limits<std::int32_t>::max();
    row.directoryCount = std::numeric_limits<std::int32_t>::min();
    row.childCount = 7;
    row.modified = 1.5;
    // The four times are compared with exact equality later, so the store has to return the same
    // double, not one rounded through text.
    row.newestModified = 7e8 + 0.25;
    row.accessed = -3;
    row.created = 1e-9;
    // This is 2^64 - 16, beyond SQLite's signed 64-bit integers. The store keeps the same bits, so
    // the column holds -16 and the load turns it back.
    row.fileIdentifier = 0xFFFF'FFFF'FFFF'FFF0u;
    row.classification = {65535, FileCategory::trash, SafetyLevel::protected_, 100,
                          ClassificationTraits(0xFF)};
    row.markers = ProjectMarkers(0xFFFF'FFFFu);
    return row;
}

// The start and finish times carry binary fractions (.5 and .25) that a double holds exactly, so a
// store that kept whole seconds would fail the comparison. The optional volume is filled in, to
// make its column take part in the round trip.
ScanSession fullSession() {
    auto saved = session(700'000'000.5, ScanSessionState::cancelled);
    saved.finishedAt = Date{700'000'100.25};
    saved.summary.fileCount = 12;
    saved.summary.allocatedBytes = 1 << 20;
    saved.summary.issueCounts = {{"permissionDenied", 2}};
    VolumeInfo volume;
    volume.name = "Data";
    volume.totalCapacity = 1'000'000;
    saved.volume = volume;
    saved.ruleCatalogVersion = 9;
    return saved;
}

TEST(SQLiteStoreSessions, SessionsNodesAndIssuesRoundTripByteForByte) {
    StoreFolder folder;
    const auto saved = fullSession();
    // The explicit lengths count the raw bytes: three letters, one byte, a space and two bytes
    // make 7. The empty name in the last row must come back as an empty string.
    const std::vector<PersistedNode> rows{fullNode(0, NodeID::absentRawValue, "/"),
                                          fullNode(1, 0, std::string("caf\xe9 \xff\xfe", 7)),
                                          fullNode(2, 1, "")};
    const std::vector<ScanIssue> issues{
        {Uuid::random(), ScanIssue::Kind::permissionDenied, std::string("/data/\x80\x81", 8), std::nullopt},
        {Uuid::random(), ScanIssue::Kind::pathTooLong, "/data/long", "detail \xc3"},
    };
    {
        // The inner scope closes this store before the next one opens the file, so the comparisons
        // below see what reached the disk and not something held in memory.
        SQLiteStore store(folder.path);
        store.saveSession(saved);
        store.saveNodes(rows, saved.id);
        store.saveIssues(issues, saved.id);
    }
    SQLiteStore store(folder.path);
    EXPECT_EQ(store.loadSession(saved.id), saved);
    EXPECT_EQ(store.loadNodes(saved.id), rows);
    // Issues are compared without regard to order, since the test relies on none; nodes above must
    // come back in id order.
    EXPECT_THAT(store.loadIssues(saved.id), ::testing::UnorderedElementsAreArray(issues));
    RawDatabase raw(folder.path);
    // The absent parent of the root is stored as the positive number 2^32 - 1, not as NULL or -1.
    // These two raw checks pin the stored form, which a round trip alone would not notice
    // changing.
    EXPECT_EQ(raw.text("SELECT parent_id FROM scan_node WHERE id = 0"), "4294967295");
    EXPECT_EQ(raw.text("SELECT file_identifier FROM scan_node WHERE id = 0"), "-16");
}

// An id that was never saved is an ordinary case and not an error: the lists are empty, the
// session is nullopt, and deleting it does nothing.
TEST(SQLiteStoreSessions, UnknownSessionGivesNothing) {
    SQLiteStore store;
    const auto unknown = Uuid::random();
    EXPECT_TRUE(store.loadNodes(unknown).empty());
    EXPECT_TRUE(store.loadIssues(unknown).empty());
    EXPECT_EQ(store.loadSession(unknown), std::nullopt);
    EXPECT_NO_THROW(store.deleteSession(unknown));
}

// The rows of a tree of 1,000 folders of 1,000 files each, saved in one batch as a scan's final
// write, come back unchanged: every value cycles through its range, names hold bytes that are not
// UTF-8 and half the file identifiers lie above the signed range.
TEST(SQLiteStoreSessions, MillionNodeBatchRoundTrips) {
    // Id 0 is the root, 1 to 1000 are folders and 1001 to 1,001,000 are files.
    constexpr std::uint32_t folders = 1000, filesEach = 1000;
    std::vector<PersistedNode> rows;
    rows.reserve(1 + folders + folders * filesEach);
    rows.push_back(fullNode(0, NodeID::absentRawValue, "/"));
    for (std::uint32_t id = 1; id < 1 + folders + folders * filesEach; ++id) {
        const bool isFolder = id <= folders;
        // Files are dealt out in blocks of 1000: ids 1001 to 2000 give 1 + 0 = folder 1, id 2001
        // gives 1 + 1000 / 1000 = folder 2, and the last id gives 1 + 999,999 / 1000 = folder
        // 1000.
        auto row = fullNode(id, isFolder ? 0 : 1 + (id - 1 - folders) / filesEach,
                            (isFolder ? "folder " : "file \xff") + std::to_string(id));
        row.flags = NodeFlags(static_cast<std::uint16_t>(id * 7919));
        // The remainder runs from 0 to 5, and value() would throw if one of these had no state.
        // Adding or removing states means adjusting the divisor; the same holds for the safety
        // level below.
        row.state = scanStateFromRawValue(id % 6).value();
        // Ids up to 27 give a negative size (27 * 37 - 1000 = -1) and later ones a positive size,
        // so both signs occur.
        row.logicalSize = std::int64_t{id} * 37 - 1000;
        // Odd ids set the top bit, which makes the stored integer negative; the low bits keep each
        // identifier distinct.
        row.fileIdentifier = (std::uint64_t{id % 2} << 63) | id;
        row.classification.category = fileCategoryFromStorageCode(id % 21);
        row.classification.safety = safetyLevelFromRawValue(id % 6).value();
        row.classification.confidencePercent = static_cast<std::uint8_t>(id % 101);
        // The unsigned product wraps modulo 2^32, which is well defined. As the multiplier is odd,
        // no two ids share a value, so markers swapped between rows would show.
        row.markers = ProjectMarkers(id * 2654435761u);
        rows.push_back(std::move(row));
    }
    ASSERT_EQ(rows.size(), 1'001'001u);

    SQLiteStore store;
    const auto saved = session(1);
    store.saveSession(saved);
    store.saveNodes(rows, saved.id);
    EXPECT_EQ(store.loadNodes(saved.id), rows);
}

// A large session in a file is read in id ranges at once. Ids missing inside a range and at its
// ends, and a row of a negative id written by another program, come back as one query would
// return them: every row, in id order.
TEST(SQLiteStoreSessions, LargeSessionsInAFileComeBackWholeAndInOrder) {
    // The loop leaves out every id with remainder 5 modulo 997, the whole block from 65,000 to
    // 66,000, and 199,998, the one just before the last. Id 7 stays, because the raw insert below
    // copies it.
    constexpr std::uint32_t count = 200'000;
    StoreFolder folder;
    std::vector<PersistedNode> rows;
    for (std::uint32_t id = 0; id < count; ++id)
        if (id % 997 != 5 && (id < 65'000 || id > 66'000) && id != count - 2)
            rows.push_back(
                fullNode(id, id == 0 ? NodeID::absentRawValue : id / 2, "node " + std::to_string(id)));
    const auto saved = session(1);
    {
        SQLiteStore store(folder.path);
        store.saveSession(saved);
        store.saveNodes(rows, saved.id);
    }
    // Copying row 7 gives the new row parent 3, as 7 / 2 = 3, and the constant fields of fullNode,
    // so only the id and the name differ from a row the store wrote.
    RawDatabase(folder.path)
        .execute(
            "INSERT INTO scan_node SELECT session_id, -3, parent_id, 'negative', flags, state, logical_size, "
            "allocated_size, file_count, directory_count, child_count, modified, newest_modified, accessed, "
            "created, file_identifier, rule_index, category, safety, confidence, traits, markers "
            "FROM scan_node WHERE id = 7");
    // As a 32-bit id, -3 reads back as 4,294,967,293. It still belongs first in the expected list,
    // because the order is that of the signed column and not of the converted id.
    auto negative = fullNode(static_cast<std::uint32_t>(-3), 3, "negative");
    rows.insert(rows.begin(), negative);

    SQLiteStore store(folder.path);
    const auto loaded = store.loadNodes(saved.id);
    ASSERT_EQ(loaded.size(), rows.size());
    EXPECT_TRUE(loaded == rows);

    // Visited, the same rows come a few thousand at a time.
    std::vector<PersistedNode> visited;
    std::size_t runs = 0, longest = 0;
    // The callback changes its captures without a lock and appends each run, so it depends on runs
    // being handed over one at a time and in id order, however many connections read.
    store.visitNodes(saved.id, [&](std::span<const PersistedNode> run) {
        ++runs;
        longest = std::max(longest, run.size());
        visited.insert(visited.end(), run.begin(), run.end());
    });
    EXPECT_TRUE(visited == rows);
    // 198,799 rows divided by 4096 gives at least 48 runs. Together with the upper limit below,
    // this rules out a visit that first gathers the whole session and hands it over at once.
    EXPECT_GE(runs, rows.size() / 4096);
    EXPECT_LE(longest, 4096u);
}

// Another program may put a named pipe in the file's place while the store has the file open: the
// connections that read a large session beside the store's own are not opened on it, and the
// store's own connection reads every row.
TEST(SQLiteStoreSessions, ANamedPipeInTheFilesPlaceLeavesTheReadingToTheStoresConnection) {
    StoreFolder folder;
    SQLiteStore store(folder.path);
    const auto saved = session(1);
    store.saveSession(saved);
    const auto rows = nodes(200'000);
    store.saveNodes(rows, saved.id);
    // On POSIX systems an open file follows its rename, so the store's connection still reaches
    // the rows while the old path is free for the pipe.
    std::filesystem::rename(folder.path, folder.path + ".moved");
    const NamedPipe pipe(folder.path);

    std::size_t visited = 0;
    std::vector<PersistedNode> loaded;
    // Opening a named pipe can block until something opens its other end. Both ways of reading
    // therefore run under the watchdog, so that a blocked open becomes a failed expectation.
    EXPECT_TRUE(pipeWatchdog::endsByItself({pipe.path()}, [&] {
        store.visitNodes(saved.id, [&](std::span<const PersistedNode> run) { visited += run.size(); });
        loaded = store.loadNodes(saved.id);
    }));
    EXPECT_EQ(visited, rows.size());
    EXPECT_TRUE(loaded == rows);
    EXPECT_TRUE(pipe.stands());
}

// What the visitor throws ends the reading on every connection and reaches the caller, whose store
// goes on; a small session is visited on the store's own connection alike.
TEST(SQLiteStoreSessions, AVisitorThatThrowsEndsTheReading) {
    StoreFolder folder;
    SQLiteStore store(folder.path);
    // The two sizes take the two ways of reading: several connections for the large session, the
    // store's own for the small one.
    for (const std::uint32_t count : {200'000u, 10'000u}) {
        SCOPED_TRACE(count);
        const auto saved = session(count);
        store.saveSession(saved);
        const auto rows = nodes(count);
        store.saveNodes(rows, saved.id);

        std::size_t runs = 0;
        // Throwing on the second run rather than the first stops a reading already under way, and
        // requires that even 10,000 rows arrive in more than one run.
        EXPECT_THROW(store.visitNodes(saved.id,
                                      [&](std::span<const PersistedNode>) {
                                          if (++runs == 2)
                                              throw std::runtime_error("enough");
                                      }),
                     std::runtime_error);
        // No run may be delivered after the throw, even if other connections had already read
        // some. The full load that follows shows that the same store still works.
        EXPECT_EQ(runs, 2u);
        EXPECT_EQ(store.loadNodes(saved.id).size(), rows.size());
    }
}

// SQLite folds its log into the file at the end of the commit that fills it; the store has that done
// beside its own thread, while it stays open.
TEST(SQLiteStoreSessions, TheLogIsFoldedIntoTheFileWhileTheStoreIsOpen) {
    StoreFolder folder;
    SQLiteStore store(folder.path);
    const auto saved = session(1);
    store.saveSession(saved);
    std::vector<PersistedNode> rows;
    for (std::uint32_t id = 0; id < 60'000; ++id)
        rows.push_back(fullNode(id, 0, "a name long enough to fill the pages " + std::to_string(id)));
    store.saveNodes(rows, saved.id);

    // Well beyond the 1,000 pages of 4 KiB at which the log is folded.
    constexpr std::uintmax_t folded = std::uintmax_t{4} << 20;
    // Rows still in the log do not count towards the size of the main file, so its growth shows
    // the folding. As that happens on another thread, the test polls, for about ten seconds at
    // most.
    for (int attempt = 0; attempt < 1000 && std::filesystem::file_size(folder.path) < folded; ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(std::filesystem::file_size(folder.path), folded);
    EXPECT_EQ(store.loadNodes(saved.id).size(), rows.size());
}

// The first batch is deliberately unsorted: the load orders by id and not by insertion. The second
// batch overwrites id 2, adds id 4 and must leave 1 and 3 alone.
TEST(SQLiteStoreSessions, SavingNodesReplacesByIdAndKeepsTheOthers) {
    SQLiteStore store;
    const auto saved = session(1);
    store.saveSession(saved);
    store.saveNodes(std::vector{node(3), node(1), node(2)}, saved.id);
    store.saveNodes(std::vector{node(2, "changed"), node(4)}, saved.id);
    EXPECT_EQ(store.loadNodes(saved.id), (std::vector{node(1), node(2, "changed"), node(3), node(4)}));
}

// Large batches are inserted many rows per statement: around that size, a later row of the same id
// still replaces an earlier one, in the batch or stored before, and every other row arrives.
TEST(SQLiteStoreSessions, BatchesOfEverySizeReplaceInListOrder) {
    // A statement takes 32 rows, and the repeated row appended below makes each batch one longer.
    // So 31 puts both rows of the repeated id in one full statement, 32 puts the repeat alone in a
    // second one, and 64 puts it alone in a third.
    for (const std::uint32_t count : {31u, 32u, 33u, 64u, 70u, 1000u}) {
        SCOPED_TRACE(count);
        SQLiteStore store;
        const auto saved = session(1);
        store.saveSession(saved);
        // Id 0 is in every batch and must be overwritten; id count + 5 is in none and must
        // survive.
        store.saveNodes(std::vector{node(0, "stored"), node(count + 5, "kept")}, saved.id);
        std::vector<PersistedNode> batch;
        for (std::uint32_t id = 0; id < count; ++id)
            batch.push_back(node(id, "n" + std::to_string(id)));
        batch.push_back(node(count - 1, "last"));
        store.saveNodes(batch, saved.id);

        // The batch ascends by id apart from its final repeat. Dropping that repeat and changing
        // the last remaining row gives the expected order, and count + 5 sorts behind them all.
        auto expected = std::vector(batch.begin(), batch.end() - 1);
        expected.back() = node(count - 1, "last");
        expected.push_back(node(count + 5, "kept"));
        EXPECT_EQ(store.loadNodes(saved.id), expected);
    }
}

// In a file, ids too far apart to share among readers are read on the store's own connection.
TEST(SQLiteStoreSessions, NodesWithFarApartIdsLoadInIdOrder) {
    StoreFolder folder;
    for (const auto& path : {std::optional<std::string>(), std::optional(folder.path)}) {
        SQLiteStore store(path);
        const auto saved = session(1);
        store.saveSession(saved);
        std::vector rows{node(0), node(7)};
        // Only the file case gets the 140,000 extra rows, which make the session large; without a
        // path the loop ends at once and three rows remain.
        for (std::uint32_t id = 1'000'000; path && id < 1'140'000; ++id)
            rows.push_back(node(id));
        // This is 4,294,967,294, the highest id below the absent value. It must sort last, so it
        // may not be stored as a negative number.
        rows.push_back(node(NodeID::absentRawValue - 1));
        store.saveNodes(rows, saved.id);
        EXPECT_TRUE(store.loadNodes(saved.id) == rows) << (path ? "file" : "memory");
    }
}

// Room is made for the rows there are, not for the span of their ids: a damaged id reserves
// nothing, and the tree refuses the rows as it refuses other damaged ones.
TEST(SQLiteStoreSessions, FarApartIdsReserveRoomForTheirRowsOnly) {
    StoreFolder folder;
    for (const auto& path : {std::optional<std::string>(), std::optional(folder.path)}) {
        SQLiteStore store(path);
        const auto saved = session(1);
        store.saveSession(saved);
        const std::vector rows{fullNode(0, NodeID::absentRawValue, "/"), fullNode(20'000'000, 0, "far")};
        store.saveNodes(rows, saved.id);
        const auto loaded = store.loadNodes(saved.id);
        EXPECT_TRUE(loaded == rows) << (path ? "file" : "memory");
        // Reserving by id span would ask for 20,000,001 rows here, while the two that exist need
        // room for two.
        EXPECT_LE(loaded.capacity(), 2u) << (path ? "file" : "memory");
        EXPECT_THROW(ScanTree("/", loaded), ScanTreeError);
    }
}

TEST(SQLiteStoreSessions, EmptyNodeListStartsNoTransaction) {
    StoreFolder folder;
    SQLiteStore store(folder.path);
    const auto saved = session(1);
    // The session must be saved before the raw connection takes the write lock, because this save
    // is itself a write.
    store.saveSession(saved);
    RawDatabase writer(folder.path);
    writer.execute("BEGIN IMMEDIATE");
    // Another writer holds the lock: any transaction would wait for it and then fail.
    EXPECT_NO_THROW(store.saveNodes({}, saved.id));
    writer.execute("ROLLBACK");
}

TEST(SQLiteStoreSessions, FailedNodeBatchStoresNoneOfItsRows) {
    StoreFolder folder;
    SQLiteStore store(folder.path);
    try {
        // The random id was never saved as a session, so the foreign key refuses the rows. The
        // test catches the error itself in order to compare its message, and reports a failure if
        // nothing is thrown.
        store.saveNodes(std::vector{node(0), node(1)}, Uuid::random());
        ADD_FAILURE() << "nodes of an unknown session were stored";
    } catch (const SQLiteError& error) {
        EXPECT_EQ(error, SQLiteError::statementFailed("FOREIGN KEY constraint failed"));
    }

    const auto saved = session(1);
    store.saveSession(saved);
    store.saveNodes(std::vector{node(1, "before")}, saved.id);
    // RAISE(ABORT) undoes only the statement that fails and leaves the transaction open. Rows from
    // earlier statements vanish only if saveNodes rolls the whole batch back, and row 1 must then
    // read "before" again.
    RawDatabase(folder.path)
        .execute("CREATE TRIGGER refuse BEFORE INSERT ON scan_node WHEN NEW.id = 4 "
                 "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(store.saveNodes(std::vector{node(1, "after"), node(2), node(3), node(4), node(5)}, saved.id),
                 SQLiteError);
    EXPECT_EQ(store.loadNodes(saved.id), std::vector{node(1, "before")});
    // Also when the refused row lies in a later statement of a large batch.
    std::vector<PersistedNode> large{node(1, "after")};
    // Row 1 comes first and ids start at 5, so id 100 sits at index 1 + 95 = 96. That is the first
    // row of the fourth statement, after three have succeeded.
    for (std::uint32_t id = 5; id < 200; ++id)
        large.push_back(node(id == 100 ? 4 : id)); // the fourth statement of 32 rows fails
    EXPECT_THROW(store.saveNodes(large, saved.id), SQLiteError);
    EXPECT_EQ(store.loadNodes(saved.id), std::vector{node(1, "before")});
}

TEST(SQLiteStoreSessions, LaterSavesKeepTheStartAndTheSessionsRows) {
    SQLiteStore store;
    auto saved = session(10, ScanSessionState::inProgress);
    store.saveSession(saved);
    store.saveNodes(std::vector{node(0)}, saved.id);
    store.saveIssues(std::vector{ScanIssue{Uuid::random(), ScanIssue::Kind::notFound, "/x", std::nullopt}},
                     saved.id);

    auto later = fullSession();
    later.id = saved.id;
    // A different start time is offered on purpose: updateSession takes over the other fields but
    // keeps the 10 of the first save. The nodes and issues already stored must also outlive the
    // update.
    later.startedAt = Date{99};
    store.updateSession(later);

    auto expected = later;
    expected.startedAt = saved.startedAt;
    EXPECT_EQ(store.loadSession(saved.id), expected);
    EXPECT_EQ(store.loadNodes(saved.id).size(), 1u);
    EXPECT_EQ(store.loadIssues(saved.id).size(), 1u);
}

// Raw updates write codes the store would not produce. State 6 and safety 6 are the first values
// past their ranges and category 21 the first past its own. The category is cut to its low eight
// bits, so 4 + 256 = 260 reads as code 4, while 21 falls back to unknown.
TEST(SQLiteStoreSessions, StoredCodesOutOfRangeReadAsTheirDefaults) {
    StoreFolder folder;
    SQLiteStore store(folder.path);
    const auto saved = session(1);
    store.saveSession(saved);
    store.saveNodes(
        std::vector{fullNode(0, NodeID::absentRawValue, "/"), fullNode(1, 0, "a"), fullNode(2, 0, "b")},
        saved.id);
    RawDatabase(folder.path)
        .execute("UPDATE scan_node SET state = 9, safety = 200, category = 21 WHERE id = 0;"
                 "UPDATE scan_node SET category = 0, state = 3, safety = 2 WHERE id = 1;"
                 "UPDATE scan_node SET category = 4 + 256, state = 6, safety = 6 WHERE id = 2;");
    const auto loaded = store.loadNodes(saved.id);
    ASSERT_EQ(loaded.size(), 3u);
    const struct {
        ScanState state;
        SafetyLevel safety;
        FileCategory category;
    } expected[] = {
        {ScanState::partial, SafetyLevel::unknown, FileCategory::unknown},
        {ScanState::partial, SafetyLevel::reviewRequired, FileCategory::unknown},
        {ScanState::partial, SafetyLevel::unknown, fileCategoryFromStorageCode(4)},
    };
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        EXPECT_EQ(loaded[i].state, expected[i].state) << i;
        EXPECT_EQ(loaded[i].classification.safety, expected[i].safety) << i;
        EXPECT_EQ(loaded[i].classification.category, expected[i].category) << i;
    }
}

// An unreadable state, scope or id makes the whole session disappear from the results, whereas an
// unreadable summary or volume only costs that field. One damaged row must not stop recentSessions
// from returning the others.
TEST(SQLiteStoreSessions, SessionRowsThatCannotBeReadAreLeftOutOrDefaulted) {
    StoreFolder folder;
    SQLiteStore store(folder.path);
    const auto badState = session(1), badScope = session(2), badSummary = fullSession(), badID = session(4);
    for (const auto& saved : {badState, badScope, badSummary, badID})
        store.saveSession(saved);
    RawDatabase(folder.path)
        .execute("UPDATE scan_session SET state = 'finished' WHERE id = '" + badState.id.string() +
                 "';"
                 "UPDATE scan_session SET scope_json = x'7b' WHERE id = '" +
                 badScope.id.string() +
                 "';"
                 "UPDATE scan_session SET summary_json = 'not json', volume_json = x'00' WHERE id = '" +
                 badSummary.id.string() +
                 "';"
                 "UPDATE scan_session SET id = 'not an id' WHERE id = '" +
                 badID.id.string() + "';");
    EXPECT_EQ(store.loadSession(badState.id), std::nullopt);
    EXPECT_EQ(store.loadSession(badScope.id), std::nullopt);
    // The summary falls back to an empty one and the volume to nullopt; the remaining fields must
    // still match what was saved.
    auto expected = badSummary;
    expected.summary = ScanSummary{};
    expected.volume = std::nullopt;
    EXPECT_EQ(store.loadSession(badSummary.id), expected);
    EXPECT_EQ(store.recentSessions(10), std::vector{expected});
}

TEST(SQLiteStoreSessions, IssuesAreReplacedWholeAndUnknownKindsSkipped) {
    StoreFolder folder;
    SQLiteStore store(folder.path);
    const auto saved = session(1);
    store.saveSession(saved);
    const ScanIssue kept{Uuid::random(), ScanIssue::Kind::ioError, "/kept", "EIO"};
    store.saveIssues(std::vector{ScanIssue{Uuid::random(), ScanIssue::Kind::excluded, "/gone", std::nullopt}},
                     saved.id);
    store.saveIssues(std::vector{kept}, saved.id);
    EXPECT_EQ(store.loadIssues(saved.id), std::vector{kept});

    // This local name hides the session() helper for the rest of the test, so the helper must be
    // called before this point.
    const auto session = saved.id.string();
    RawDatabase(folder.path)
        .execute("INSERT INTO scan_issue VALUES ('" + session + "', 'x1', 'notFound', '/lost id', NULL);" +
                 "INSERT INTO scan_issue VALUES ('" + session +
                 "', 'x2', 'vanished', '/unknown kind', NULL);");
    const auto loaded = store.loadIssues(saved.id);
    ASSERT_EQ(loaded.size(), 2u);
    // The order of issues is not relied on, so the row with the unreadable id is found as the one
    // that is not the kept issue.
    const auto& lost = loaded[0] == kept ? loaded[1] : loaded[0];
    EXPECT_EQ(lost.path, "/lost id");
    EXPECT_EQ(lost.kind, ScanIssue::Kind::notFound);
    EXPECT_NE(lost.id, Uuid{}) << "an unreadable id is replaced";

    // Unlike saveNodes, where an empty list changes nothing, an empty list here removes the issues
    // stored before.
    store.saveIssues({}, saved.id);
    EXPECT_TRUE(store.loadIssues(saved.id).empty());
}

// The sessions are saved in the order 2, 3, 1, so the expected order can come only from their
// start times.
TEST(SQLiteStoreSessions, RecentSessionsNewestFirstWithinTheLimit) {
    SQLiteStore store;
    const auto oldest = session(1), middle = session(2), newest = session(3);
    for (const auto& saved : {middle, newest, oldest})
        store.saveSession(saved);
    EXPECT_TRUE(store.recentSessions(0).empty());
    EXPECT_EQ(store.recentSessions(2), (std::vector{newest, middle}));
    // The largest size_t does not fit SQLite's signed 64-bit integer, yet as a limit it must still
    // return every session.
    EXPECT_EQ(store.recentSessions(std::numeric_limits<std::size_t>::max()),
              (std::vector{newest, middle, oldest}));
}

TEST(SQLiteStoreSessions, DeletingASessionTakesItsNodesAndIssues) {
    SQLiteStore store;
    const auto gone = session(1), kept = session(2);
    for (const auto& saved : {gone, kept}) {
        store.saveSession(saved);
        store.saveNodes(std::vector{node(0)}, saved.id);
        store.saveIssues(
            std::vector{ScanIssue{Uuid::random(), ScanIssue::Kind::notFound, "/x", std::nullopt}}, saved.id);
    }
    store.deleteSession(gone.id);
    EXPECT_EQ(store.loadSession(gone.id), std::nullopt);
    EXPECT_TRUE(store.loadNodes(gone.id).empty());
    EXPECT_TRUE(store.loadIssues(gone.id).empty());
    EXPECT_EQ(store.loadNodes(kept.id).size(), 1u);
    EXPECT_EQ(store.loadIssues(kept.id).size(), 1u);
}

// The returned number counts the sessions changed, so a second call finds none in progress and
// gives 0. The finish time already set on the second session stays as it was, and the completed
// session is untouched.
TEST(SQLiteStoreSessions, UnfinishedSessionsBecomeInterruptedOnce) {
    SQLiteStore store;
    EXPECT_EQ(store.markUnfinishedSessionsInterrupted(), 0);
    auto first = session(1, ScanSessionState::inProgress), second = session(2, ScanSessionState::inProgress);
    second.finishedAt = Date{5};
    const auto done = session(3);
    for (const auto& saved : {first, second, done})
        store.saveSession(saved);
    EXPECT_EQ(store.markUnfinishedSessionsInterrupted(), 2);
    EXPECT_EQ(store.markUnfinishedSessionsInterrupted(), 0);
    first.state = second.state = ScanSessionState::interrupted;
    EXPECT_EQ(store.recentSessions(3), (std::vector{done, second, first}));
}

TEST(SQLiteStoreSessions, PruningKeepsTheNodesOfTheNewestSessionsOnly) {
    SQLiteStore store;
    std::vector<ScanSession> sessions;
    // Start times are out of order so that pruning by insertion shows: the last three saved are 4,
    // 2 and 3, but the newest three are 5, 4 and 3.
    for (const double start : {5, 1, 4, 2, 3}) {
        sessions.push_back(session(start));
        store.saveSession(sessions.back());
        store.saveNodes(std::vector{node(0)}, sessions.back().id);
        store.saveIssues(
            std::vector{ScanIssue{Uuid::random(), ScanIssue::Kind::notFound, "/x", std::nullopt}},
            sessions.back().id);
    }
    store.pruneNodesKeepingLatest(3);
    for (const auto& saved : sessions) {
        // The 3 here is a start time and not the number of sessions kept; with starts 1 to 5 the
        // two happen to agree. Pruning removes nodes only, so the issues and the session rows stay
        // for all five.
        const bool kept = saved.startedAt.secondsSinceReference >= 3;
        EXPECT_EQ(store.loadNodes(saved.id).size(), kept ? 1u : 0u) << saved.startedAt.secondsSinceReference;
        EXPECT_EQ(store.loadIssues(saved.id).size(), 1u);
    }
    EXPECT_EQ(store.recentSessions(10).size(), 5u);
    store.pruneNodesKeepingLatest(0);
    for (const auto& saved : sessions)
        EXPECT_TRUE(store.loadNodes(saved.id).empty());
}

TEST(SQLiteStoreSessions, CallersOnManyThreadsSeeTheirOwnCallsInOrder) {
    StoreFolder folder;
    SQLiteStore store(folder.path);
    std::vector<ScanSession> sessions;
    for (int thread = 0; thread < 8; ++thread) {
        sessions.push_back(session(thread));
        store.saveSession(sessions.back());
    }
    // The threads add to an atomic counter, and the single expectation runs on the test's own
    // thread after they end.
    std::atomic<int> mismatches = 0;
    std::vector<std::jthread> callers;
    // Each thread copies its session id and works on that session alone. After the save numbered
    // count, its session holds ids 1 to count, so a load giving another number means the thread
    // did not see its own save, or saw rows of another session.
    for (const auto& saved : sessions)
        callers.emplace_back([&, id = saved.id] {
            for (std::uint32_t count = 1; count <= 30; ++count) {
                store.saveNodes(std::vector{node(count)}, id);
                mismatches += store.loadNodes(id).size() != count;
            }
        });
    // Destroying the jthreads joins them. This must come before the counter is read, or the check
    // could run while calls are still under way.
    callers.clear();
    EXPECT_EQ(mismatches, 0);
}

} // namespace
} // namespace sorvik
