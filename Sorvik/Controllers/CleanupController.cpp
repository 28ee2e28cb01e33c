/*
 * Keeps the review of items to be moved to the Trash and carries it from request to plan,
 * rehearsal, run and undo. A change to the requests drops the confirmation and the last rehearsal,
 * then plans again at once. Runs, restores and journal reads work in the background on copies or
 * shared objects, and their callbacks update the state through setters that emit the change
 * signals. Runs and restores end with a reload of the history, and their futures finish only after
 * it, so a caller that waits sees the journal's new state.
 */
#include "Sorvik/Controllers/CleanupController.hpp"

#include "Sorvik/Services/Background.hpp"
#include "Sorvik/Services/Localized.hpp"
#include "SorvikCleanup/LiveCleanupFileSystem.hpp"
#include "SorvikCore/L10n.hpp"
#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/SafetyLevel.hpp"
#include "SorvikCore/SorvikLog.hpp"

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>
#include <exception>
#include <utility>
#include <variant>

namespace sorvik {

namespace {

// The plural texts use %lld, which stands for a signed 64-bit number, hence the conversion from
// the unsigned size.
FormatArgument count(std::size_t number) {
    return static_cast<std::int64_t>(number);
}

// An already finished future, for calls that find nothing to do, so that callers can wait on them
// like on any other.
QFuture<void> ready() {
    return QtFuture::makeReadyFuture();
}

// The result of one journal read, collected off the main thread and handed over as a whole to the
// callback in loadHistoryThen.
struct History {
    std::vector<CleanupOperation> operations;
    // Of the newest operations, those whose entries could be read.
    std::map<Uuid, std::vector<CleanupJournalEntry>> entries;
    // The first read that failed.
    std::optional<std::string> error;
    // Of the operations, those a recovery of the damaged database carried over when it stepped over
    // rows of the journal.
    std::set<Uuid> rowsLost;
};

// Exceptions from the journal's reads are caught and kept as text, so a failure still returns
// whatever could be read. The store may be null, and then no operation is marked as having lost
// rows.
History readHistory(CleanupJournalRepository& journal, const SQLiteStore* store) {
    History history;
    try {
        history.operations = journal.recentOperations(CleanupController::historyLimit);
    } catch (const std::exception& error) {
        SorvikLog::persistence.error(std::string("Reading the cleanup history failed: ") + error.what());
        history.error = error.what();
    }
    // If the operations could not be read, the list is empty and this is 0, so no entries are
    // asked for. Operations past the limit are listed but have no key in `entries`.
    const auto loaded = std::min(history.operations.size(), CleanupController::historyEntriesLimit);
    for (std::size_t index = 0; index < loaded; ++index) {
        const auto& id = history.operations[index].id;
        // Entries that could not be read tell nothing of the operation's items, least of all that
        // they were lost.
        try {
            history.entries.emplace(id, journal.entriesForOperation(id));
        } catch (const std::exception& error) {
            SorvikLog::persistence.error(std::string("Reading a cleanup's entries failed: ") + error.what());
            if (!history.error)
                history.error = error.what();
        }
    }
    // After the reads, so that a recovery one of them set off counts.
    if (const auto recovery = store ? store->recovery() : std::nullopt; recovery && recovery->rowsLost)
        for (const auto& operation : history.operations)
            if (recovery->carriedOver.contains(operation.id))
                history.rowsLost.insert(operation.id);
    return history;
}

} // namespace

CleanupController::CleanupController(const AppEnvironment& environment, std::shared_ptr<Announcer> announcer,
                                     QObject* parent)
    : CleanupController(environment.classifier->policy(), environment.trash, environment.journalRepository,
                        std::move(announcer), environment.sqliteStore, parent) {}

// The coordinator is built from planner_, so planner_ has to be declared before it in the class.
// `trash` is dereferenced here and must not be null.
CleanupController::CleanupController(const ProtectedPathPolicy& policy, std::shared_ptr<TrashService> trash,
                                     std::shared_ptr<CleanupJournalRepository> journal,
                                     std::shared_ptr<Announcer> announcer,
                                     std::shared_ptr<const SQLiteStore> store, QObject* parent)
    : QObject(parent), planner_(policy, std::make_shared<LiveCleanupFileSystem>()),
      coordinator_(std::make_shared<CleanupCoordinator>(planner_, trash, journal)), journal_(journal),
      store_(std::move(store)), trashFolder_(trash->trashFolderURL()), announcer_(std::move(announcer)) {}

// Background work holds its own share of the coordinator, which can therefore outlive the
// controller; this call tells it that the controller is going.
CleanupController::~CleanupController() {
    coordinator_->abandon();
}

void CleanupController::addCandidate(const CleanupCandidate& candidate, const ScanTree* tree,
                                     std::string_view scanRootPath,
                                     std::optional<std::int64_t> duplicateCopyCount) {
    // The protected check comes first, so a protected item's path never enters requestPaths_. The
    // insert doubles as the duplicate check: a path already held returns false, and the review,
    // its confirmation and its rehearsal stay as they are.
    if (candidate.safetyLevel() == SafetyLevel::protected_ ||
        !requestPaths_.insert(PathUtilities::normalize(candidate.url())).second)
        return;
    requests_.push_back(makeRequest(candidate, tree, scanRootPath, duplicateCopyCount));
    emit requestsChanged();
    reviewChanged();
    replan();
}

void CleanupController::addCandidates(const std::vector<CleanupCandidate>& candidates, const ScanTree* tree,
                                      std::string_view scanRootPath) {
    addCandidates(candidates, tree, [root = std::string(scanRootPath)](const std::string&) { return root; });
}

// Adds the whole batch before signalling and planning once, instead of once per item. scanRootOf
// receives the normalized path and is asked only for items that are really added.
void CleanupController::addCandidates(const std::vector<CleanupCandidate>& candidates, const ScanTree* tree,
                                      const std::function<std::string(const std::string& path)>& scanRootOf) {
    const auto before = requests_.size();
    for (const auto& candidate : candidates) {
        if (candidate.safetyLevel() == SafetyLevel::protected_)
            continue;
        auto path = PathUtilities::normalize(candidate.url());
        if (requestPaths_.insert(path).second)
            requests_.push_back(makeRequest(candidate, tree, scanRootOf(path), std::nullopt));
    }
    // When all candidates were protected or already held, nothing has changed, so the confirmation
    // and the rehearsal remain valid.
    if (requests_.size() == before)
        return;
    emit requestsChanged();
    reviewChanged();
    replan();
}

CleanupRequestItem CleanupController::makeRequest(const CleanupCandidate& candidate, const ScanTree* tree,
                                                  std::string_view scanRootPath,
                                                  std::optional<std::int64_t> duplicateCopyCount) {
    // What the scan saw of the item: its inode, and its birth time where the file system records
    // one, so that a file deleted and written again under a reused inode is not taken for it.
    std::optional<std::uint64_t> expected;
    std::optional<Date> born;
    // Without a node or a tree, or when the tree does not contain the node, both values stay empty
    // and the request carries no identity from the scan.
    if (const auto node = candidate.nodeID(); node && tree)
        tree->read([&](const ScanTreeReader& reader) {
            if (!reader.contains(*node))
                return;
            expected = reader.fileIdentifier(*node);
            born = reader.created(*node);
        });
    return CleanupRequestItem(candidate, expected, scanRootPath, candidate.duplicateGroupID(),
                              duplicateCopyCount, born);
}

bool CleanupController::containsPath(std::string_view path) const {
    // Asked for every row and tile: an empty review, a held path and a normal path cost no copy.
    if (requestPaths_.empty())
        return false;
    if (requestPaths_.contains(path))
        return true;
    // The set holds only normalized paths, so a normalized path missed above cannot be in it. Only
    // a path in another form is worth normalizing for a second lookup.
    return !PathUtilities::isNormalized(path) && requestPaths_.contains(PathUtilities::normalize(path));
}

// Whether the path was held is not checked: even for an unknown one the confirmation and the
// rehearsal are dropped.
void CleanupController::removePath(std::string_view path) {
    removeRequests({PathUtilities::normalize(path)});
    reviewChanged();
    replan();
}

void CleanupController::clear() {
    requests_.clear();
    requestPaths_.clear();
    emit requestsChanged();
    // Cleared directly, because setConfirmedHighRiskIDs would plan again in the middle of the
    // reset.
    confirmedHighRiskIDs_.clear();
    emit confirmedHighRiskIDsChanged();
    reviewChanged();
    rebuildPlan();
}

// checks_ is handed to the planner by each replan and kept between them. Emptying it makes this
// plan start without earlier results, which matters before a run and after one, when the files may
// have changed since the last plan.
void CleanupController::rebuildPlan() {
    checks_.clear();
    replan();
}

void CleanupController::replan() {
    // Reset first, so that the flag speaks only of the latest planning.
    planFailed_ = false;
    // An empty review has no plan at all, which differs from a plan whose items were all skipped.
    if (requests_.empty()) {
        setPlan(std::nullopt);
        return;
    }
    try {
        setPlan(planner_.plan(requests_, confirmedHighRiskIDs_, checks_));
    } catch (const std::exception& error) {
        // Called from signals of the event loop, which an exception must never cross. The review
        // stays, every item kept where it is with the reason; the next change plans it again.
        SorvikLog::cleanup.error(std::string("Planning the cleanup failed: ") + error.what());
        CleanupPlan kept;
        kept.skipped.reserve(requests_.size());
        for (const auto& request : requests_)
            kept.skipped.push_back(SkippedCleanupItem{request, CleanupSkipReason::Case::checkFailed});
        // Set ahead of setPlan, because planChanged can run connected slots at once and they
        // should not meet the new plan with the old flag.
        planFailed_ = true;
        setPlan(std::move(kept));
        announce(localized("Sorvik could not check the items of the review, so they stay where they are."));
    }
}

// A rehearsal needs no confirmation and leaves isExecuting_ alone.
QFuture<void> CleanupController::runDryRun() {
    rebuildPlan();
    // A failed plan holds no item to rehearse; a rehearsal of it would be journaled as one that
    // found nothing to move.
    if (!plan_ || planFailed_)
        return ready();
    auto promise = startedPromise();
    auto future = promise->future();
    // Counted now, since the plan may have been replaced by the time the report arrives.
    const auto planned = plan_->items.size();
    runInBackground(
        this,
        [coordinator = coordinator_, plan = *plan_, confirmed = confirmedHighRiskIDs_] {
            // The second argument, true, asks for a dry run; execute passes false. The plan and
            // the confirmed set were copied into this lambda, so later edits of the review do not
            // reach the work under way.
            return coordinator->execute(plan, true, confirmed, [](std::size_t, std::size_t) {});
        },
        [this, promise, planned, revision = reviewRevision_](CleanupReport report) {
            // A rehearsal of a review that has changed since says nothing about the current one.
            if (revision == reviewRevision_) {
                setDryRunReport(std::move(report));
                announce(localizedPlural(static_cast<std::int64_t>(planned),
                                         "Dry run finished. %lld item would be moved to the Trash.",
                                         "Dry run finished. %lld items would be moved to the Trash.",
                                         {count(planned)}));
            }
            // Runs even when the report was dropped as outdated: the rehearsal is journaled all
            // the same, and the promise has to finish.
            loadHistoryThen([promise] { promise->finish(); });
        });
    return future;
}

// The future finishes once the run's outcome is applied and the history has been read again.
QFuture<void> CleanupController::execute() {
    // Planning again does not take back the confirmation; only reviewChanged and finishRun do
    // that. The checks below therefore see a fresh plan together with the user's standing consent.
    rebuildPlan();
    // A plan that failed holds only skipped items, so the test for empty items stops it too.
    // isExecuting_ keeps a second call from starting a run beside the first.
    if (!isConfirmed_ || !plan_ || plan_->items.empty() || isExecuting_)
        return ready();
    // Set before the work is handed over, so that a call made in the meantime already returns
    // early.
    setIsExecuting(true);
    setExecutionProgress(ExecutionProgress{0, plan_->items.size()});
    auto promise = startedPromise();
    auto future = promise->future();
    runInBackground(
        this,
        [coordinator = coordinator_, plan = *plan_, confirmed = confirmedHighRiskIDs_,
         progress = progressReporter()] { return coordinator->execute(plan, false, confirmed, progress); },
        [this, promise](CleanupReport report) {
            finishRun(std::move(report));
            loadHistoryThen([promise] { promise->finish(); });
        });
    return future;
}

void CleanupController::finishRun(CleanupReport report) {
    std::vector<std::string> moved;
    for (const auto& entry : report.moved)
        moved.push_back(entry.originalPath);
    // Moved items leave the review, and so do those the run no longer found, as there is nothing
    // left to move. Of five items with three moved, one not found and one failed, only the failed
    // one stays for another try.
    std::set<std::string> removed(moved.begin(), moved.end());
    for (const auto& skipped : report.plannedSkips)
        if (skipped.reason.which() == CleanupSkipReason::Case::notFound)
            removed.insert(skipped.request.path());
    // Both counts and the announcement are made before the report is moved into lastReport_ below,
    // after which it must not be read.
    const auto movedCount = report.moved.size();
    const auto failedCount = report.failed.size();
    // A run that could not be journaled moved nothing; "0 moved, 0 failed" would read as success.
    const auto announcement = report.journalError
                                  ? localized("Nothing was moved: the cleanup journal could not be written.")
                                  : localizedPlural(static_cast<std::int64_t>(movedCount),
                                                    "%lld item moved to the Trash. %lld failed.",
                                                    "%lld items moved to the Trash. %lld failed.",
                                                    {count(movedCount), count(failedCount)});

    setLastReport(std::move(report));
    setIsExecuting(false);
    setExecutionProgress(std::nullopt);
    // The consent covered this run only; what is left needs a new one.
    setConfirmed(false);
    setDryRunReport(std::nullopt);
    removeRequests(removed);
    // Comes after the removal, so that the remaining items are planned without the moved ones and
    // with fresh checks.
    rebuildPlan();
    // Passes on only the paths that were moved, not those that were already gone.
    emit itemsRemoved(moved);
    announce(announcement);
}

CleanupCoordinator::Progress CleanupController::progressReporter() {
    // Called on the coordinator's thread: the controller is touched only on the main thread, and
    // only while it exists.
    return [receiver = QPointer<CleanupController>(this)](std::size_t completed, std::size_t total) {
        // Posted to the application object, with the pointer tested inside the queued call rather
        // than before it: a controller destroyed while the call waits is then noticed.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [receiver, completed, total] {
                if (receiver)
                    receiver->reportProgress(completed, total);
            },
            Qt::QueuedConnection);
    };
}

void CleanupController::reportProgress(std::size_t completed, std::size_t total) {
    setExecutionProgress(ExecutionProgress{completed, total});
}

QFuture<void> CleanupController::restore(const CleanupJournalEntry& entry) {
    auto promise = startedPromise();
    auto future = promise->future();
    restoreThen(entry, [promise] { promise->finish(); });
    return future;
}

// The shared step behind restore and undoCleanup. `done` runs after the history was reloaded,
// whether the restore succeeded or failed, so a waiting future finishes and a chain of restores
// goes on.
void CleanupController::restoreThen(const CleanupJournalEntry& entry, Done done) {
    runInBackground(
        this, [coordinator = coordinator_, entry] { return coordinator->restore(entry); },
        [this, id = entry.id, done = std::move(done)](CleanupCoordinator::RestoreResult result) {
            // The outcome is shown with the entry's new status, so a row never reads as put back
            // while it still offers to put the item back.
            loadHistoryThen([this, id, result = std::move(result), done] {
                // Has to follow the reload, because it copies the new statuses out of
                // entriesByOperation_.
                refreshLastReport();
                if (const auto* error = std::get_if<TrashServiceError>(&result)) {
                    setRestoreMessage(id, QString::fromStdString(error->errorDescription()));
                } else {
                    setRestoreMessage(id, localized("Restored to its original location."));
                    // Emitted only on success; after an error the item was not put back and only
                    // the message changes.
                    emit itemsRestored();
                }
                done();
            });
        });
}

// Entries with another status, such as those restored one by one before, are passed over. The list
// is shared because the restores go on after this function has returned.
QFuture<void> CleanupController::undoCleanup(const CleanupReport& report) {
    auto inTrash = std::make_shared<std::vector<CleanupJournalEntry>>();
    for (const auto& entry : report.moved)
        if (entry.status == CleanupEntryStatus::movedToTrash)
            inTrash->push_back(entry);
    if (inTrash->empty())
        return ready();
    auto promise = startedPromise();
    auto future = promise->future();
    restoreEach(std::move(inTrash), 0, promise);
    return future;
}

// Restores one entry at a time, each starting from the callback of the one before. With two
// entries it runs for index 0 and 1, and the call with index 2 finishes the promise. An entry that
// fails does not stop the rest.
void CleanupController::restoreEach(std::shared_ptr<const std::vector<CleanupJournalEntry>> entries,
                                    std::size_t index, Promise promise) {
    if (index == entries->size()) {
        promise->finish();
        return;
    }
    const auto& entry = (*entries)[index];
    restoreThen(entry, [this, entries, index, promise] { restoreEach(entries, index + 1, promise); });
}

void CleanupController::refreshLastReport() {
    if (!lastReport_)
        return;
    const auto listed = entriesByOperation_.find(lastReport_->operation.id);
    // The operation may lie beyond the newest ones whose entries are loaded, or its entries could
    // not be read; the report then keeps the statuses it has.
    if (listed == entriesByOperation_.end())
        return;
    // Works on a copy, so that setLastReport can compare it with the old report and stay silent
    // when no status changed.
    auto refreshed = *lastReport_;
    for (auto& entry : refreshed.moved) {
        const auto& current = listed->second;
        const auto found =
            std::find_if(current.begin(), current.end(),
                         [&](const CleanupJournalEntry& stored) { return stored.id == entry.id; });
        // An entry that the journal's list does not contain is left as the run reported it.
        if (found != current.end())
            entry = *found;
    }
    setLastReport(std::move(refreshed));
}

QFuture<void> CleanupController::reloadHistory() {
    auto promise = startedPromise();
    auto future = promise->future();
    loadHistoryThen([promise] { promise->finish(); });
    return future;
}

void CleanupController::loadHistoryThen(Done done) {
    // Each load takes the next number, and only the latest may write. If load 1 ends after load 2
    // has started, 1 no longer equals historyLoad_ and its result is dropped.
    const auto load = ++historyLoad_;
    runInBackground(
        this, [journal = journal_, store = store_] { return readHistory(*journal, store.get()); },
        [this, load, done = std::move(done)](History history) {
            // Loads may overlap; an earlier one finishing last would show an older journal.
            if (load == historyLoad_) {
                // Set ahead of the operations, so that a slot run by operationsChanged already
                // finds which of them lost rows.
                setOperationsWithRowsLost(std::move(history.rowsLost));
                setOperations(std::move(history.operations));
                setEntriesByOperation(std::move(history.entries));
                setHistoryError(history.error ? std::optional(localized("The cleanup history could not be "
                                                                        "read: %@",
                                                                        {*history.error}))
                                              : std::nullopt);
            }
            // Called for an outdated load as well, since a future or a chain of restores may be
            // waiting on it.
            done();
        });
}

QFuture<void> CleanupController::recoverInterruptedOperations() {
    auto promise = startedPromise();
    auto future = promise->future();
    runInBackground(
        this, [coordinator = coordinator_] { return coordinator->recoverInterruptedOperations(); },
        [this, promise](JournalRecoveryReport report) {
            // An empty report changes nothing, so no recovery is signalled when there was nothing
            // to recover.
            if (!report.isEmpty())
                setRecovery(std::move(report));
            promise->finish();
        });
    return future;
}

// Keeps requests_, requestPaths_ and the confirmed IDs, which are paths too, in step; a path left
// in requestPaths_ could not be added again. It does not plan, so callers must do so afterwards.
void CleanupController::removeRequests(const std::set<std::string>& paths) {
    std::erase_if(requests_,
                  [&](const CleanupRequestItem& request) { return paths.contains(request.path()); });
    for (const auto& path : paths)
        requestPaths_.erase(path);
    emit requestsChanged();
    for (const auto& path : paths)
        confirmedHighRiskIDs_.erase(path);
    emit confirmedHighRiskIDsChanged();
}

void CleanupController::reviewChanged() {
    // Lets a rehearsal under way see that it is outdated: started at revision 4, it finds 5 after
    // an item was added, and its report is not shown.
    ++reviewRevision_;
    setDryRunReport(std::nullopt);
    setConfirmed(false);
}

void CleanupController::announce(const QString& message) {
    announcer_->announce(message);
}

void CleanupController::setConfirmedHighRiskIDs(std::set<std::string> ids) {
    if (ids != confirmedHighRiskIDs_) {
        confirmedHighRiskIDs_ = std::move(ids);
        emit confirmedHighRiskIDsChanged();
    }
    // Runs even for an unchanged set, so setting the same IDs again retries a plan that failed.
    replan();
}

// Planning again often gives an equal plan; comparing first keeps that from signalling a change.
// Most setters below follow the same pattern.
void CleanupController::setPlan(std::optional<CleanupPlan> plan) {
    if (plan == plan_)
        return;
    plan_ = std::move(plan);
    emit planChanged();
}

void CleanupController::setDryRunReport(std::optional<CleanupReport> report) {
    if (report == dryRunReport_)
        return;
    dryRunReport_ = std::move(report);
    emit dryRunReportChanged();
}

void CleanupController::setLastReport(std::optional<CleanupReport> report) {
    if (report == lastReport_)
        return;
    lastReport_ = std::move(report);
    emit lastReportChanged();
}

void CleanupController::setIsExecuting(bool executing) {
    if (executing == isExecuting_)
        return;
    isExecuting_ = executing;
    emit isExecutingChanged();
}

// Signals on each call without comparing, unlike its neighbours.
void CleanupController::setExecutionProgress(std::optional<ExecutionProgress> progress) {
    executionProgress_ = progress;
    emit executionProgressChanged();
}

void CleanupController::setRecovery(std::optional<JournalRecoveryReport> report) {
    if (report == recovery_)
        return;
    recovery_ = std::move(report);
    emit recoveryChanged();
}

void CleanupController::setOperations(std::vector<CleanupOperation> operations) {
    if (operations == operations_)
        return;
    operations_ = std::move(operations);
    emit operationsChanged();
}

void CleanupController::setEntriesByOperation(std::map<Uuid, std::vector<CleanupJournalEntry>> entries) {
    if (entries == entriesByOperation_)
        return;
    // Replaces the whole map, so an operation that has dropped out of the newest ones loses its
    // entries here.
    entriesByOperation_ = std::move(entries);
    emit entriesByOperationChanged();
}

void CleanupController::setHistoryError(std::optional<QString> error) {
    if (error == historyError_)
        return;
    historyError_ = std::move(error);
    emit historyErrorChanged();
}

void CleanupController::setOperationsWithRowsLost(std::set<Uuid> operations) {
    if (operations == operationsWithRowsLost_)
        return;
    operationsWithRowsLost_ = std::move(operations);
    emit operationsWithRowsLostChanged();
}

void CleanupController::setRestoreMessage(const Uuid& id, QString message) {
    // Keeps one message per journal entry; a second attempt overwrites the outcome of the first.
    restoreMessages_[id] = std::move(message);
    emit restoreMessagesChanged();
}

// execute does nothing until this is true.
void CleanupController::setConfirmed(bool confirmed) {
    if (confirmed == isConfirmed_)
        return;
    isConfirmed_ = confirmed;
    emit isConfirmedChanged();
}

} // namespace sorvik
