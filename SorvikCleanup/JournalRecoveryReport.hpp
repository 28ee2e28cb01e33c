// What recovery at start-up settled of the runs a previous process left unfinished: of cleanups
// cut off, and, apart from them, of put-backs cut off.
#pragma once

#include "SorvikCore/CleanupJournalEntry.hpp"

#include <cstddef>
#include <vector>

namespace sorvik {

struct JournalRecoveryReport {
    // Of cleanups.
    std::size_t interruptedOperations = 0;              // running → interrupted
    std::vector<CleanupJournalEntry> notMoved;          // still in place, now skipped
    std::vector<CleanupJournalEntry> needsVerification; // gone from its place, not found in the Trash
    std::vector<CleanupJournalEntry> foundInTrash; // at its recorded place in the Trash, now movedToTrash
    // Of put-backs.
    std::vector<CleanupJournalEntry> putBack;            // found in place, now restored
    std::vector<CleanupJournalEntry> leftInTrash;        // still in the Trash, now movedToTrash again
    std::vector<CleanupJournalEntry> putBackUnconfirmed; // in neither place, now needsVerification

    bool settledCleanups() const {
        return interruptedOperations > 0 || !notMoved.empty() || !needsVerification.empty() ||
               !foundInTrash.empty();
    }
    bool settledPutBacks() const {
        return !putBack.empty() || !leftInTrash.empty() || !putBackUnconfirmed.empty();
    }
    bool isEmpty() const { return !settledCleanups() && !settledPutBacks(); }

    friend bool operator==(const JournalRecoveryReport&, const JournalRecoveryReport&) = default;
};

} // namespace sorvik
