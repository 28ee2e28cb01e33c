// The outcome of one cleanup run, real or simulated, as the cleanup review shows it.
#pragma once

#include "SorvikCleanup/SkippedCleanupItem.hpp"
#include "SorvikCore/CleanupJournalEntry.hpp"
#include "SorvikCore/CleanupOperation.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sorvik {

struct CleanupReport {
    CleanupOperation operation;                   // as last recorded, with its final state
    std::vector<CleanupJournalEntry> moved;       // in plan order, as every list here
    std::vector<CleanupJournalEntry> simulated;   // a dry run's items that would move
    std::vector<CleanupJournalEntry> skipped;     // by the re-check or a journal failure
    std::vector<CleanupJournalEntry> failed;      // the move, or its record, failed
    std::vector<SkippedCleanupItem> plannedSkips; // the plan's own, without journal entries
    std::optional<std::string> journalError;      // the operation itself could not be recorded

    std::int64_t movedBytes() const;

    friend bool operator==(const CleanupReport&, const CleanupReport&) = default;
};

} // namespace sorvik
