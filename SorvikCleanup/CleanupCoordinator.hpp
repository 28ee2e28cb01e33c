// Carries out a cleanup plan journal first, puts moved items back, and settles the runs a previous
// process left unfinished. Every call runs on the coordinator's own worker thread, one at a time,
// and the caller waits for its result; a call made from a progress callback would wait for itself.
//
// A real run writes the operation before touching anything and writes each item's entry as
// pending before the item is checked again and moved; the entry learns the item's place in the
// Trash before the move, so recovery can find an item whose run ended between the move and its
// record.
#pragma once

#include "SorvikCleanup/CleanupPlan.hpp"
#include "SorvikCleanup/CleanupPlanner.hpp"
#include "SorvikCleanup/CleanupReport.hpp"
#include "SorvikCleanup/ItemLocation.hpp"
#include "SorvikCleanup/JournalRecoveryReport.hpp"
#include "SorvikCleanup/TrashService.hpp"
#include "SorvikCleanup/TrashServiceError.hpp"
#include "SorvikCore/CleanupJournalRepository.hpp"
#include "SorvikCore/SerialWorker.hpp"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <stop_token>
#include <string>
#include <variant>

namespace sorvik {

class CleanupCoordinator {
public:
    // (items processed so far, planned items); called on the worker thread after each item.
    using Progress = std::function<void(std::size_t processed, std::size_t total)>;
    using RestoreResult = std::variant<CleanupJournalEntry, TrashServiceError>;

    // Uses the planner's file system for its own checks.
    CleanupCoordinator(CleanupPlanner planner, std::shared_ptr<TrashService> trash,
                       std::shared_ptr<CleanupJournalRepository> journal);

    // Never fails: every problem ends up in the report. `confirmedIDs` is the set the plan was built
    // with. A stop request is honoured before an item, never in the middle of one.
    CleanupReport execute(const CleanupPlan& plan, bool dryRun, const std::set<std::string>& confirmedIDs,
                          const Progress& progress, std::stop_token stop = {});

    // Puts a moved item back, journalled as being put back before the move and as restored after
    // it; on failure the journal and the item stay as they were.
    RestoreResult restore(const CleanupJournalEntry& entry);

    // Marks running operations interrupted, with the bytes their entries moved to the Trash, and
    // settles every pending entry, and every entry left being put back, by where its item is.
    JournalRecoveryReport recoverInterruptedOperations();

    // For a process that is quitting: the run in progress ends before its next item, and a run
    // that has not begun moves and writes nothing. What the journal holds stays as a kill leaves
    // it, the operation still running, for the next start's recovery to settle; nothing is marked
    // cancelled on the way out. Any thread; for good.
    void abandon() { abandoned_ = true; }

private:
    CleanupReport run(const CleanupPlan& plan, bool dryRun, const std::set<std::string>& confirmedIDs,
                      const Progress& progress, std::stop_token stop);
    void simulateItem(const PlannedCleanupItem& item, CleanupJournalEntry entry, bool confirmed,
                      CleanupReport& report);
    void moveItem(const PlannedCleanupItem& item, CleanupJournalEntry entry, bool confirmed,
                  CleanupReport& report);
    // The planner's rule again, then the item reached from the scan root without following a link
    // and its identity checked in the folder it would move from.
    std::variant<CleanupSkipReason, ItemLocation> recheck(const CleanupRequestItem& request,
                                                          bool confirmed) const;
    // Records the outcome; when that fails after a move, the item is put back (or reported as
    // moved but unrecorded) rather than shown as moved.
    void recordOutcome(CleanupJournalEntry& entry);
    RestoreResult putBack(const CleanupJournalEntry& entry);
    JournalRecoveryReport recover();
    // The bytes of the interrupted operation's items that reached the Trash, from its entries; the
    // stored figure when they cannot be read.
    std::int64_t movedBytes(const CleanupOperation& operation) const;
    void settlePending(CleanupJournalEntry entry, JournalRecoveryReport& report);
    void settleRestoring(CleanupJournalEntry entry, JournalRecoveryReport& report);

    CleanupPlanner planner_;
    std::shared_ptr<TrashService> trash_;
    std::shared_ptr<CleanupJournalRepository> journal_;
    std::shared_ptr<const CleanupFileSystem> fileSystem_;
    std::atomic<bool> abandoned_ = false;
    // Last, so that it stops before anything it uses goes away.
    SerialWorker worker_;
};

} // namespace sorvik
