#include "SorvikCleanup/CleanupCoordinator.hpp"

#include "SorvikCore/Date.hpp"
#include "SorvikCore/L10n.hpp"
#include "SorvikCore/PathUtilities.hpp"

#include <cerrno>
#include <exception>
#include <system_error>
#include <utility>

namespace sorvik {

namespace {

using Status = CleanupEntryStatus;

// Recovery looks at this many of the newest operations.
constexpr std::size_t recoveryWindow = 200;

std::string journalFailedText() {
    return L10n::string("cleanup.journalFailed", "Skipped because the cleanup journal could not be written.");
}

std::string describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        return failure.what();
    } catch (...) {
        return L10n::string("cleanup.journalUnknownError", "The cleanup journal reported an unknown error.");
    }
}

std::string restoredText() {
    return L10n::string("cleanup.restored", "Moved back to its original location.");
}

// Thrown through the Trash service when the item's place in the Trash could not be recorded.
struct UnrecordedReservation {};

CleanupJournalEntry entryFor(const PlannedCleanupItem& item, const Uuid& operationID, Status status) {
    const auto& candidate = item.request.candidate();
    const auto& classification = candidate.classification();
    return CleanupJournalEntry{
        .id = Uuid::random(),
        .operationID = operationID,
        .originalPath = PathUtilities::normalize(candidate.url()),
        .trashPath = std::nullopt,
        .allocatedBytes = candidate.allocatedBytes(),
        .category = classification.category(),
        .safetyLevel = classification.safetyLevel(),
        .ruleIdentifier = classification.ruleIdentifier(),
        .explanation = classification.explanation(),
        .status = status,
        .message = std::nullopt,
        .updatedAt = Date::now(),
    };
}

} // namespace

CleanupCoordinator::CleanupCoordinator(CleanupPlanner planner, std::shared_ptr<TrashService> trash,
                                       std::shared_ptr<CleanupJournalRepository> journal)
    : planner_(std::move(planner)), trash_(std::move(trash)), journal_(std::move(journal)),
      fileSystem_(planner_.fileSystem()), worker_("sorvik-cleanup") {}

CleanupReport CleanupCoordinator::execute(const CleanupPlan& plan, bool dryRun,
                                          const std::set<std::string>& confirmedIDs, const Progress& progress,
                                          std::stop_token stop) {
    return worker_.run([&] { return run(plan, dryRun, confirmedIDs, progress, stop); });
}

CleanupCoordinator::RestoreResult CleanupCoordinator::restore(const CleanupJournalEntry& entry) {
    return worker_.run([&] { return putBack(entry); });
}

JournalRecoveryReport CleanupCoordinator::recoverInterruptedOperations() {
    return worker_.run([&] { return recover(); });
}

CleanupReport CleanupCoordinator::run(const CleanupPlan& plan, bool dryRun,
                                      const std::set<std::string>& confirmedIDs, const Progress& progress,
                                      std::stop_token stop) {
    CleanupReport report;
    auto& operation = report.operation;
    operation = CleanupOperation{
        .id = Uuid::random(),
        .createdAt = Date::now(),
        .finishedAt = std::nullopt,
        .state = dryRun ? CleanupOperationState::dryRun : CleanupOperationState::running,
        .isDryRun = dryRun,
        .plannedBytes = plan.totalBytes(),
        .movedBytes = 0,
        .itemCount = static_cast<std::int64_t>(plan.items.size()),
    };
    report.plannedSkips = plan.skipped;
    if (abandoned_)
        return report;
    try {
        journal_->saveOperation(operation);
    } catch (...) {
        report.journalError = describe(std::current_exception());
        // A run that cannot be recorded could not be recovered or put back: it moves nothing.
        if (!dryRun) {
            operation.state = CleanupOperationState::cancelled;
            return report;
        }
    }

    const auto total = plan.items.size();
    for (std::size_t index = 0; index < total; ++index) {
        if (abandoned_)
            return report;
        if (stop.stop_requested()) {
            operation.state = CleanupOperationState::cancelled;
            break;
        }
        const auto& item = plan.items[index];
        const bool confirmed = confirmedIDs.contains(item.request.id());
        if (dryRun)
            simulateItem(item, entryFor(item, operation.id, Status::simulated), confirmed, report);
        else
            moveItem(item, entryFor(item, operation.id, Status::pending), confirmed, report);
        if (progress)
            progress(index + 1, total);
    }

    operation.finishedAt = Date::now();
    operation.movedBytes = report.movedBytes();
    if (operation.state == CleanupOperationState::running)
        operation.state = report.failed.empty() && report.skipped.empty()
                              ? CleanupOperationState::completed
                              : CleanupOperationState::completedWithIssues;
    try {
        journal_->updateOperation(operation);
    } catch (...) {
        // The report holds the outcome; recovery turns the stored running operation into interrupted.
    }
    return report;
}

void CleanupCoordinator::simulateItem(const PlannedCleanupItem& item, CleanupJournalEntry entry,
                                      bool confirmed, CleanupReport& report) {
    if (const auto reason = planner_.skipReason(item.request, confirmed)) {
        entry.status = Status::skipped;
        entry.message = reason->message();
    }
    try {
        journal_->saveEntry(entry);
    } catch (...) {
        // A simulation's record is a courtesy; the report holds it.
    }
    (entry.status == Status::skipped ? report.skipped : report.simulated).push_back(std::move(entry));
}

void CleanupCoordinator::moveItem(const PlannedCleanupItem& item, CleanupJournalEntry entry, bool confirmed,
                                  CleanupReport& report) {
    try {
        journal_->saveEntry(entry);
    } catch (...) {
        // Never written, so never written again.
        entry.status = Status::skipped;
        entry.message = journalFailedText();
        report.skipped.push_back(std::move(entry));
        return;
    }

    auto checked = recheck(item.request, confirmed);
    if (const auto* reason = std::get_if<CleanupSkipReason>(&checked)) {
        entry.status = Status::skipped;
        entry.message = reason->message();
    } else {
        const auto& location = std::get<ItemLocation>(checked);
        // Recorded with the item's place in the Trash, so that a put back finds this folder again
        // by the path the cleanup took, links above the scan root included.
        entry.originalFolder = location.folderIdentity();
        try {
            entry.trashPath = trash_->moveToTrash(location, [&](const std::string& trashPath) {
                auto reserved = entry;
                reserved.trashPath = trashPath;
                reserved.updatedAt = Date::now();
                try {
                    journal_->saveEntry(reserved);
                } catch (...) {
                    throw UnrecordedReservation{};
                }
            });
            entry.status = Status::movedToTrash;
        } catch (const UnrecordedReservation&) {
            entry.status = Status::skipped;
            entry.message = journalFailedText();
        } catch (...) {
            entry.status = Status::failed;
            entry.message = TrashServiceError::from(std::current_exception()).errorDescription();
        }
    }
    recordOutcome(entry);

    switch (entry.status) {
    case Status::movedToTrash:
        report.moved.push_back(std::move(entry));
        break;
    case Status::failed:
        report.failed.push_back(std::move(entry));
        break;
    default:
        report.skipped.push_back(std::move(entry));
        break;
    }
}

std::variant<CleanupSkipReason, ItemLocation> CleanupCoordinator::recheck(const CleanupRequestItem& request,
                                                                          bool confirmed) const {
    using Case = CleanupSkipReason::Case;
    if (auto reason = planner_.skipReason(request, confirmed))
        return std::move(*reason);
    try {
        auto location = ItemLocation::below(request.scanRootPath(), request.path());
        // The item as it is in the folder it moves from, whatever the path shows by now.
        const auto facts = location.facts();
        if (!facts.exists)
            return Case::notFound;
        if (!facts.isAccessible)
            return Case::notAccessible;
        if (!CleanupPlanner::isScannedItem(request, facts))
            return Case::changedSinceScan;
        return location;
    } catch (const std::system_error& error) {
        switch (error.code().value()) {
        case ENOENT:
            return Case::notFound;
        case ELOOP:
        case ENOTDIR:
            return Case::symbolicLinkInPath;
        default:
            return Case::notAccessible;
        }
    }
}

void CleanupCoordinator::recordOutcome(CleanupJournalEntry& entry) {
    entry.updatedAt = Date::now();
    try {
        journal_->saveEntry(entry);
        return;
    } catch (...) {
        if (entry.status != Status::movedToTrash)
            return; // the stored pending entry is settled by the next recovery
    }
    // A move the journal does not show as done is not reported as done: it is undone, or, when
    // that fails too, reported as a failure. The stored entry knows the item's place in the Trash.
    try {
        if (!entry.trashPath)
            throw TrashServiceError(TrashServiceError::Case::itemMissingFromTrash);
        trash_->restore(*entry.trashPath, entry.originalPath, entry.originalFolder);
        entry.status = Status::skipped;
        entry.trashPath.reset();
        entry.message = journalFailedText();
    } catch (...) {
        entry.status = Status::failed;
        entry.message =
            L10n::string("cleanup.journalFailedInTrash",
                         "Moved to the Trash, but the cleanup journal could not record it. Sorvik will "
                         "look for it in the Trash at the next start.");
    }
}

CleanupCoordinator::RestoreResult CleanupCoordinator::putBack(const CleanupJournalEntry& entry) {
    using Case = TrashServiceError::Case;
    if (entry.status != Status::movedToTrash || !entry.trashPath ||
        !fileSystem_->facts(*entry.trashPath).exists)
        return TrashServiceError(Case::itemMissingFromTrash);
    const auto original = fileSystem_->facts(entry.originalPath);
    if (original.exists && original.isAccessible)
        return TrashServiceError(Case::destinationExists);
    // Journalled before the move, as a cleanup is, so that a put back cut off half-way is settled
    // by where the item is at the next start.
    auto restoring = entry;
    restoring.status = Status::restoring;
    restoring.updatedAt = Date::now();
    try {
        journal_->saveEntry(restoring);
    } catch (...) {
        return TrashServiceError::failed(
            L10n::string("cleanup.restoreJournalFailed",
                         "The item was left in the Trash because the cleanup journal could not be written."));
    }
    try {
        trash_->restore(*entry.trashPath, entry.originalPath, entry.originalFolder);
    } catch (...) {
        try {
            journal_->saveEntry(entry);
        } catch (...) {
            // The next recovery finds the item in the Trash and says so.
        }
        return TrashServiceError::from(std::current_exception());
    }
    auto restored = entry;
    restored.status = Status::restored;
    restored.message = restoredText();
    restored.updatedAt = Date::now();
    try {
        journal_->saveEntry(restored);
    } catch (...) {
        // The item is back; the next recovery finds it in place and records it.
    }
    return restored;
}

// The entries are settled first, so that an interrupted run's figures count every item that
// reached the Trash.
JournalRecoveryReport CleanupCoordinator::recover() {
    JournalRecoveryReport report;
    std::vector<CleanupOperation> operations;
    try {
        operations = journal_->recentOperations(recoveryWindow);
    } catch (...) {
        // Read as none.
    }

    std::vector<CleanupJournalEntry> pending;
    try {
        pending = journal_->entriesWithStatus(Status::pending);
    } catch (...) {
        // Read as none.
    }
    for (auto& entry : pending)
        settlePending(std::move(entry), report);

    std::vector<CleanupJournalEntry> restoring;
    try {
        restoring = journal_->entriesWithStatus(Status::restoring);
    } catch (...) {
        // Read as none.
    }
    for (auto& entry : restoring)
        settleRestoring(std::move(entry), report);

    for (auto operation : operations) {
        if (operation.state != CleanupOperationState::running)
            continue;
        operation.state = CleanupOperationState::interrupted;
        if (!operation.finishedAt)
            operation.finishedAt = Date::now();
        operation.movedBytes = movedBytes(operation);
        try {
            journal_->updateOperation(operation);
        } catch (...) {
            // Counted all the same: the report says what recovery found.
        }
        ++report.interruptedOperations;
    }
    return report;
}

// The run never recorded its figures; its item count stays the planned one.
std::int64_t CleanupCoordinator::movedBytes(const CleanupOperation& operation) const {
    std::vector<CleanupJournalEntry> entries;
    try {
        entries = journal_->entriesForOperation(operation.id);
    } catch (...) {
        return operation.movedBytes;
    }
    std::int64_t bytes = 0;
    for (const auto& entry : entries)
        if (entry.reachedTrash())
            bytes += entry.allocatedBytes;
    return bytes;
}

void CleanupCoordinator::settleRestoring(CleanupJournalEntry entry, JournalRecoveryReport& report) {
    const auto inTrash = entry.trashPath ? fileSystem_->facts(*entry.trashPath) : FileSystemFacts{};
    if (inTrash.exists) {
        // Stopped before the move: the item, and its ".trashinfo", are still in the Trash.
        entry.status = Status::movedToTrash;
        entry.message = L10n::string(
            "cleanup.recovery.restoreStopped",
            "Sorvik stopped before putting this item back. It is in the Trash and can be put back.");
    } else if (fileSystem_->facts(entry.originalPath).exists) {
        // Stopped after the move: the ".trashinfo" that outlived it would show a ghost in the Trash.
        trash_->releaseReservations(entry.originalPath);
        entry.status = Status::restored;
        entry.message = restoredText();
    } else {
        entry.status = Status::needsVerification;
        entry.message =
            L10n::string("cleanup.recovery.restoreVerify",
                         "Sorvik stopped while putting this item back. It is neither in the Trash "
                         "nor at its original location; check both.");
    }
    entry.updatedAt = Date::now();
    try {
        journal_->saveEntry(entry);
    } catch (...) {
        // Settled again by the next recovery.
    }
    auto& list = entry.status == Status::movedToTrash ? report.leftInTrash
                 : entry.status == Status::restored   ? report.putBack
                                                      : report.putBackUnconfirmed;
    list.push_back(std::move(entry));
}

void CleanupCoordinator::settlePending(CleanupJournalEntry entry, JournalRecoveryReport& report) {
    // A run that ended after the move left the item at the place it recorded before moving it.
    const auto inTrash = entry.trashPath ? fileSystem_->facts(*entry.trashPath) : FileSystemFacts{};
    if (inTrash.exists && inTrash.isAccessible) {
        entry.status = Status::movedToTrash;
        entry.message =
            L10n::string("cleanup.recovery.inTrash",
                         "Sorvik stopped while moving this item. It is in the Trash and can be put back.");
    } else if (fileSystem_->facts(entry.originalPath).exists) {
        trash_->releaseReservations(entry.originalPath);
        entry.trashPath.reset();
        entry.status = Status::skipped;
        entry.message =
            L10n::string("cleanup.recovery.notMoved", "Not moved: Sorvik stopped before moving this item. "
                                                      "It is still in its original location.");
    } else {
        entry.status = Status::needsVerification;
        entry.message =
            L10n::string("cleanup.recovery.verify", "Sorvik stopped while moving this item. It is no "
                                                    "longer at its original location; check the Trash.");
    }
    entry.updatedAt = Date::now();
    try {
        journal_->saveEntry(entry);
    } catch (...) {
        // Settled again by the next recovery.
    }
    auto& list = entry.status == Status::movedToTrash ? report.foundInTrash
                 : entry.status == Status::skipped    ? report.notMoved
                                                      : report.needsVerification;
    list.push_back(std::move(entry));
}

} // namespace sorvik
