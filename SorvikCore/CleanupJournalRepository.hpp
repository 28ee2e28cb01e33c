// Storage of cleanup runs and the journal entry of every item of a run. Implementations may be
// called from any thread; a failing one throws its own error.
#pragma once

#include "SorvikCore/CleanupJournalEntry.hpp"
#include "SorvikCore/CleanupOperation.hpp"
#include "SorvikCore/Uuid.hpp"

#include <cstddef>
#include <vector>

namespace sorvik {

// Callers keep what the first save fixes (an operation's id, creation time and dry-run flag) in
// every later save, and save an operation before its entries.
class CleanupJournalRepository {
public:
    virtual ~CleanupJournalRepository() = default;

    // Inserts the operation or overwrites the one stored under its id.
    virtual void saveOperation(const CleanupOperation& operation) = 0;
    virtual void updateOperation(const CleanupOperation& operation) = 0;
    // Inserts the entry or replaces the whole entry stored under its id.
    virtual void saveEntry(const CleanupJournalEntry& entry) = 0;
    // At most `limit` operations, newest first.
    virtual std::vector<CleanupOperation> recentOperations(std::size_t limit) = 0;
    // The operation's entries, ascending by original path in canonical text order.
    virtual std::vector<CleanupJournalEntry> entriesForOperation(const Uuid& operationID) = 0;
    // The entries of every operation with this status, oldest update first.
    virtual std::vector<CleanupJournalEntry> entriesWithStatus(CleanupEntryStatus status) = 0;
};

} // namespace sorvik
