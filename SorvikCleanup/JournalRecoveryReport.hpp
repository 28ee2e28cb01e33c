// What recovery at start-up settled of the runs a previous process left unfinished.
#pragma once

#include "SorvikCore/CleanupJournalEntry.hpp"

#include <cstddef>
#include <vector>

namespace sorvik {

struct JournalRecoveryReport {
    std::size_t interruptedOperations = 0;              // running → interrupted
    std::vector<CleanupJournalEntry> notMoved;          // still in place, now skipped
    std::vector<CleanupJournalEntry> needsVerification; // gone from its place, not found in the Trash
    std::vector<CleanupJournalEntry> foundInTrash; // at its recorded place in the Trash, now movedToTrash
    std::vector<CleanupJournalEntry> putBack;      // being put back and found in place, now restored

    bool isEmpty() const {
        return interruptedOperations == 0 && notMoved.empty() && needsVerification.empty() &&
               foundInTrash.empty() && putBack.empty();
    }

    friend bool operator==(const JournalRecoveryReport&, const JournalRecoveryReport&) = default;
};

} // namespace sorvik
