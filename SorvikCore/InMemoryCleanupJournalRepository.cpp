/*
 * Stores operations and entries in two maps by id, where saving under a known id replaces the
 * earlier value. Queries copy what they need under the lock and sort the copies, because the maps
 * have no useful order. Nothing ties the maps together: an entry can be stored before its
 * operation or without one.
 */
#include "SorvikCore/InMemoryCleanupJournalRepository.hpp"

#include "SorvikCore/Text.hpp"

#include <algorithm>

namespace sorvik {

namespace {

// Reads the map without locking, so the caller must hold the mutex. The result comes in the map's
// unspecified order and is left for the caller to sort.
template <class Matches>
std::vector<CleanupJournalEntry> entriesWhere(const std::unordered_map<Uuid, CleanupJournalEntry>& entries,
                                              Matches matches) {
    std::vector<CleanupJournalEntry> found;
    for (const auto& [id, entry] : entries)
        if (matches(entry))
            found.push_back(entry);
    return found;
}

} // namespace

void InMemoryCleanupJournalRepository::saveOperation(const CleanupOperation& operation) {
    const std::lock_guard lock(mutex_);
    operationsByID_.insert_or_assign(operation.id, operation);
}

void InMemoryCleanupJournalRepository::updateOperation(const CleanupOperation& operation) {
    // Takes no lock here, because saveOperation locks the same mutex and it is not recursive. An
    // unknown id is inserted, not refused.
    saveOperation(operation);
}

void InMemoryCleanupJournalRepository::saveEntry(const CleanupJournalEntry& entry) {
    const std::lock_guard lock(mutex_);
    entriesByID_.insert_or_assign(entry.id, entry);
}

std::vector<CleanupOperation> InMemoryCleanupJournalRepository::recentOperations(std::size_t limit) {
    const std::lock_guard lock(mutex_);
    std::vector<CleanupOperation> operations;
    operations.reserve(operationsByID_.size());
    for (const auto& [id, operation] : operationsByID_)
        operations.push_back(operation);
    std::stable_sort(
        operations.begin(), operations.end(),
        [](const CleanupOperation& a, const CleanupOperation& b) { return a.createdAt > b.createdAt; });
    // Cutting after the sort keeps the newest. The min stops resize from growing the list with
    // default operations: limit 10 with 3 stored returns 3.
    operations.resize(std::min(limit, operations.size()));
    return operations;
}

std::vector<CleanupJournalEntry>
InMemoryCleanupJournalRepository::entriesForOperation(const Uuid& operationID) {
    const std::lock_guard lock(mutex_);
    auto entries = entriesWhere(
        entriesByID_, [&](const CleanupJournalEntry& entry) { return entry.operationID == operationID; });
    std::stable_sort(entries.begin(), entries.end(),
                     [](const CleanupJournalEntry& a, const CleanupJournalEntry& b) {
                         return text::canonicalLess(a.originalPath, b.originalPath);
                     });
    return entries;
}

std::vector<CleanupJournalEntry>
InMemoryCleanupJournalRepository::entriesWithStatus(CleanupEntryStatus status) {
    const std::lock_guard lock(mutex_);
    auto entries =
        entriesWhere(entriesByID_, [&](const CleanupJournalEntry& entry) { return entry.status == status; });
    // Oldest update first, the opposite direction to recentOperations.
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const CleanupJournalEntry& a, const CleanupJournalEntry& b) { return a.updatedAt < b.updatedAt; });
    return entries;
}

void InMemoryCleanupJournalRepository::deleteAll() {
    const std::lock_guard lock(mutex_);
    operationsByID_.clear();
    entriesByID_.clear();
}

} // namespace sorvik
