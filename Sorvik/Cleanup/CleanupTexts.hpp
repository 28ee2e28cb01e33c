// The sentences of the cleanup screens that carry figures: sizes and counts for the current
// locale, zero sizes spelled out as a word.
#pragma once

#include "SorvikCleanup/CleanupReport.hpp"
#include "SorvikCleanup/JournalRecoveryReport.hpp"
#include "SorvikCore/CleanupJournalEntry.hpp"
#include "SorvikCore/CleanupOperation.hpp"
#include "SorvikCore/Uuid.hpp"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace sorvik::CleanupTexts {

// "Dry run · 3 items · 1.2 MB" or "3 items · 1.2 MB moved to Trash", after `isDryRun` alone. A run
// cut off or cancelled never reached its planned count: "35 of 200 items · 3.6 MB moved to Trash"
// with the items its entries show moved, "200 items planned · 3.6 MB moved to Trash" without them.
QString operationSummary(const CleanupOperation& operation,
                         std::optional<std::int64_t> movedItems = std::nullopt);
// How many of the entries' items their run moved to the Trash.
std::int64_t movedItems(const std::vector<CleanupJournalEntry>& entries);
// How many of the operation's items lost their entries with a damaged database, given how many of
// its entries were read; none when none did or the entries cannot tell. `rowsLost`: a recovery of
// the database stepped over rows of the journal.
//
// A run that completed wrote an entry for each item; one that completed with issues did too, but
// for an item whose entry the journal refused; one cut off or cancelled only for the items it
// reached, so that a few entries read cannot tell how many it reached, and none read tells only
// when it moved something or the database lost rows. A dry run claims nothing.
std::optional<std::int64_t> lostItems(const CleanupOperation& operation, std::size_t read, bool rowsLost);
// How many of the operation's items could be read and where the `lost` others are: in the Trash when
// the run completed, else those of them it moved.
QString lostEntriesNote(const CleanupOperation& operation, std::int64_t lost);
// What a confirmed run would do now: the simulated items and their size, and every skip, the
// plan's own included.
QString dryRunSentence(const CleanupReport& report);
// Counts only what there is: a count of 0 leaves its sentence out.
QString recoverySentence(const JournalRecoveryReport& recovery);
// The outcome of the entry's last put-back, else the journal's message, else none.
std::optional<QString> entryMessage(const CleanupJournalEntry& entry,
                                    const std::map<Uuid, QString>& restoreMessages);

} // namespace sorvik::CleanupTexts
