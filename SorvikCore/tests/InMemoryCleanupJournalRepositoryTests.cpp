/*
 * Exercises a journal that holds cleanup operations and, linked to them by operation ID, one entry
 * per affected path. The helpers fill in records whose only meaningful fields are the ones passed
 * in, and entry lists are reduced to their paths so that content and order are compared together.
 * Each test saves in a scrambled order and then queries by recency, by operation or by status.
 */
#include "SorvikCore/InMemoryCleanupJournalRepository.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

CleanupOperation operationAt(double createdAt) {
    return CleanupOperation{
        Uuid::random(), Date{createdAt}, std::nullopt, CleanupOperationState::running, false, 100, 0, 2};
}

// Each call draws a new entry ID, so two calls with the same path make two entries. Replacing an
// entry means saving the same object again.
CleanupJournalEntry entry(const Uuid& operationID, std::string path, CleanupEntryStatus status,
                          double updatedAt) {
    return CleanupJournalEntry{Uuid::random(),       operationID,       std::move(path), std::nullopt, 10,
                               FileCategory::caches, SafetyLevel::safe, std::nullopt,    "cache",      status,
                               std::nullopt,         Date{updatedAt}};
}

std::vector<std::string> paths(const std::vector<CleanupJournalEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries)
        out.push_back(e.originalPath);
    return out;
}

TEST(InMemoryCleanupJournalRepository, RecentOperationsNewestFirstUpToTheLimit) {
    InMemoryCleanupJournalRepository journal;
    const auto a = operationAt(10);
    const auto b = operationAt(30);
    const auto c = operationAt(20);
    for (const auto& operation : {a, b, c})
        journal.saveOperation(operation);
    // The copy keeps its ID and its creation time of 10. Finishing at 40 must not move it ahead of
    // the operations created at 30 and 20, since recency goes by creation.
    auto finished = a;
    finished.state = CleanupOperationState::completed;
    finished.finishedAt = Date{40};
    journal.updateOperation(finished);

    EXPECT_TRUE(journal.recentOperations(0).empty());
    EXPECT_EQ(journal.recentOperations(2), (std::vector{b, c}));
    EXPECT_EQ(journal.recentOperations(100), (std::vector{b, c, finished}));
}

TEST(InMemoryCleanupJournalRepository, EntriesOfAnOperationByPathInCanonicalOrder) {
    InMemoryCleanupJournalRepository journal;
    const auto operation = operationAt(1);
    const auto other = operationAt(2);
    journal.saveOperation(operation);
    journal.saveOperation(other);
    // Capitals come before lower case, "/a" before its extension "/a/z", and the non-ASCII path
    // last.
    for (const char* path : {"/b", "/a/z", "/Z", "/caf\xC3\xA9", "/a"})
        journal.saveEntry(entry(operation.id, path, CleanupEntryStatus::pending, 1));
    // "/0" would sort ahead of the other paths, so an entry leaking in from the other operation
    // would show at once.
    journal.saveEntry(entry(other.id, "/0", CleanupEntryStatus::pending, 1));

    EXPECT_EQ(paths(journal.entriesForOperation(operation.id)),
              (std::vector<std::string>{"/Z", "/a", "/a/z", "/b", "/caf\xC3\xA9"}));
    EXPECT_TRUE(journal.entriesForOperation(Uuid::random()).empty());
}

TEST(InMemoryCleanupJournalRepository, EntriesWithAStatusAcrossOperationsOldestUpdateFirst) {
    InMemoryCleanupJournalRepository journal;
    const auto first = operationAt(1);
    const auto second = operationAt(2);
    // Neither operation is saved here: finding entries by status works from the entries alone. The
    // update time -5 lies before the reference date and still sorts as the oldest.
    journal.saveEntry(entry(first.id, "/late", CleanupEntryStatus::pending, 50));
    journal.saveEntry(entry(second.id, "/early", CleanupEntryStatus::pending, -5));
    journal.saveEntry(entry(first.id, "/middle", CleanupEntryStatus::pending, 20));
    journal.saveEntry(entry(second.id, "/moved", CleanupEntryStatus::movedToTrash, 10));

    EXPECT_EQ(paths(journal.entriesWithStatus(CleanupEntryStatus::pending)),
              (std::vector<std::string>{"/early", "/middle", "/late"}));
    EXPECT_EQ(paths(journal.entriesWithStatus(CleanupEntryStatus::movedToTrash)),
              (std::vector<std::string>{"/moved"}));
    EXPECT_TRUE(journal.entriesWithStatus(CleanupEntryStatus::restored).empty());
}

TEST(InMemoryCleanupJournalRepository, SavingAnEntryAgainReplacesIt) {
    InMemoryCleanupJournalRepository journal;
    const auto operation = operationAt(1);
    auto item = entry(operation.id, "/a", CleanupEntryStatus::pending, 1);
    journal.saveEntry(item);
    item.status = CleanupEntryStatus::movedToTrash;
    item.trashPath = "/trash/a";
    item.updatedAt = Date{2};
    // The ID is unchanged, so this save overwrites the first. The entry must also leave the
    // pending query, not just gain a second status.
    journal.saveEntry(item);

    EXPECT_EQ(journal.entriesForOperation(operation.id), std::vector{item});
    EXPECT_TRUE(journal.entriesWithStatus(CleanupEntryStatus::pending).empty());
}

} // namespace
} // namespace sorvik
