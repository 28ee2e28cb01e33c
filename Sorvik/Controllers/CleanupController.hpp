// The cleanup review of the running application: the items the user accepted for removal, the
// high-risk items confirmed one by one, the plan made from them and the box that unlocks a real
// run; and what the runs produce: dry-run and run reports, progress, the notice of an interrupted
// cleanup, the history and the put-back messages. Lives on the main thread.
//
// Review changes and plan rebuilds are synchronous (the planner checks the disk as it goes): a change
// checks again only the items it changed, a rebuild every item. Dry runs, real runs, put-backs and
// history loads run the coordinator or the journal in the background and return a future that
// finishes once the operation is over; callers may ignore it. Only the real run refuses a second
// start. Nothing here deletes: every move goes through the coordinator, which journals before it
// moves.
#pragma once

#include "Sorvik/Controllers/ExecutionProgress.hpp"
#include "Sorvik/Services/Announcer.hpp"
#include "Sorvik/Services/AppEnvironment.hpp"
#include "SorvikCleanup/CleanupCheckCache.hpp"
#include "SorvikCleanup/CleanupCoordinator.hpp"
#include "SorvikCleanup/CleanupPlan.hpp"
#include "SorvikCleanup/CleanupPlanner.hpp"
#include "SorvikCleanup/CleanupReport.hpp"
#include "SorvikCleanup/CleanupRequestItem.hpp"
#include "SorvikCleanup/JournalRecoveryReport.hpp"
#include "SorvikCleanup/TrashService.hpp"
#include "SorvikCore/CleanupCandidate.hpp"
#include "SorvikCore/CleanupJournalEntry.hpp"
#include "SorvikCore/CleanupJournalRepository.hpp"
#include "SorvikCore/CleanupOperation.hpp"
#include "SorvikCore/ProtectedPathPolicy.hpp"
#include "SorvikCore/ScanTree.hpp"
#include "SorvikCore/Uuid.hpp"
#include "SorvikPersistence/SQLiteStore.hpp"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace sorvik {

class CleanupController final : public QObject {
    Q_OBJECT

public:
    // The history lists this many of the newest operations…
    static constexpr std::size_t historyLimit = 100;
    // …and loads the entries of this many of them.
    static constexpr std::size_t historyEntriesLimit = 30;

    // The environment's journal and Trash, and a planner over a copy of the classifier's
    // protected-path policy that reads the live file system.
    CleanupController(const AppEnvironment& environment, std::shared_ptr<Announcer> announcer,
                      QObject* parent = nullptr);
    // `store`: the database the journal lives in, whose recoveries tell the history what the
    // journal lost; none for a journal that is never damaged.
    CleanupController(const ProtectedPathPolicy& policy, std::shared_ptr<TrashService> trash,
                      std::shared_ptr<CleanupJournalRepository> journal, std::shared_ptr<Announcer> announcer,
                      std::shared_ptr<const SQLiteStore> store = nullptr, QObject* parent = nullptr);
    // The application waits for the background work before it lets go of the instance lock: a run
    // in progress stops before its next item, left for the next start's recovery as a kill leaves
    // it, rather than go on moving items in a process that has no window.
    ~CleanupController() override;

    // In the order they were added; no two share a normalised path, none is rated protected.
    const std::vector<CleanupRequestItem>& requests() const { return requests_; }
    // Normalised paths of the high-risk items the user confirmed.
    const std::set<std::string>& confirmedHighRiskIDs() const { return confirmedHighRiskIDs_; }
    // Every write rebuilds the plan; the confirmation box and the dry-run report stay.
    void setConfirmedHighRiskIDs(std::set<std::string> ids);
    // None exactly when there are no requests.
    const std::optional<CleanupPlan>& plan() const { return plan_; }
    const std::optional<CleanupReport>& dryRunReport() const { return dryRunReport_; }
    const std::optional<CleanupReport>& lastReport() const { return lastReport_; }
    // The result screen dismisses the result with none.
    void setLastReport(std::optional<CleanupReport> report);
    bool isExecuting() const { return isExecuting_; }
    const std::optional<ExecutionProgress>& executionProgress() const { return executionProgress_; }
    // What the start-up recovery found; none when it found nothing.
    const std::optional<JournalRecoveryReport>& recovery() const { return recovery_; }
    void setRecovery(std::optional<JournalRecoveryReport> report);
    // Newest first.
    const std::vector<CleanupOperation>& operations() const { return operations_; }
    // Of the newest listed operations only, and of those only whose entries could be read.
    const std::map<Uuid, std::vector<CleanupJournalEntry>>& entriesByOperation() const {
        return entriesByOperation_;
    }
    // Why the last history load could not read the journal, or one operation's entries; none when
    // it read everything. An empty history with an error is no empty journal.
    const std::optional<QString>& historyError() const { return historyError_; }
    // As the last history load found them: the operations a recovery of the damaged database
    // carried over when it stepped over rows of the journal, which may lack entries of their items.
    const std::set<Uuid>& operationsWithRowsLost() const { return operationsWithRowsLost_; }
    // The outcome of the last put-back of each entry; never cleared.
    const std::map<Uuid, QString>& restoreMessages() const { return restoreMessages_; }
    // The review's confirmation box: a real run needs it ticked.
    bool isConfirmed() const { return isConfirmed_; }
    void setConfirmed(bool confirmed);

    // Plans every rebuild; the coordinator holds a copy over the same file system.
    const CleanupPlanner& planner() const { return planner_; }
    const std::shared_ptr<CleanupCoordinator>& coordinator() const { return coordinator_; }
    const std::shared_ptr<CleanupJournalRepository>& journal() const { return journal_; }
    const std::string& trashFolder() const { return trashFolder_; }

    // Adds the candidate unless its path is already under review or it is rated protected; a
    // refused candidate is ignored silently. The tree, when it still holds the candidate's node,
    // gives the file identifier the plan checks the item against.
    void addCandidate(const CleanupCandidate& candidate, const ScanTree* tree, std::string_view scanRootPath,
                      std::optional<std::int64_t> duplicateCopyCount = std::nullopt);
    // Adds each candidate as `addCandidate` would, without a copy count, as one change of the review
    // with one plan rebuild: a batch of thousands costs one plan, not thousands.
    void addCandidates(const std::vector<CleanupCandidate>& candidates, const ScanTree* tree,
                       std::string_view scanRootPath);
    // The same, each candidate under the scan root the function gives for its normalised path.
    void addCandidates(const std::vector<CleanupCandidate>& candidates, const ScanTree* tree,
                       const std::function<std::string(const std::string& path)>& scanRootOf);
    // Paths are compared normalised, letter case included.
    bool containsPath(std::string_view path) const;
    // Withdraws the confirmation and the dry run even when nothing matched.
    void removePath(std::string_view path);
    // Empties the review; reports, history, recovery and put-back messages stay.
    void clear();
    // Checks every item on disk again, as the review does when it is shown.
    void rebuildPlan();

    // Rehearses the current plan: journaled as a dry run, nothing moves. Not while the plan failed,
    // which the rebuild of the plan announces, as a real run.
    QFuture<void> runDryRun();
    // Moves the planned items to the Trash; ignored unless the box is ticked, something is planned
    // and no run is in progress. Moved and vanished items leave the review afterwards.
    QFuture<void> execute();
    // Puts one moved item back; the outcome becomes the entry's message.
    QFuture<void> restore(const CleanupJournalEntry& entry);
    // Puts back, one after another, every entry of the report's moved list that it shows as in the
    // Trash.
    QFuture<void> undoCleanup(const CleanupReport& report);
    // An unreadable journal gives an empty history, an unreadable operation no entries; either
    // sets the history error.
    QFuture<void> reloadHistory();
    // Settles the runs a previous process left unfinished and keeps the report as `recovery` when
    // it found anything; one that finds nothing leaves the last report. At start, and again when
    // the store has moved its damaged file aside.
    QFuture<void> recoverInterruptedOperations();

signals:
    void requestsChanged();
    void confirmedHighRiskIDsChanged();
    void planChanged();
    void dryRunReportChanged();
    void lastReportChanged();
    void isExecutingChanged();
    void executionProgressChanged();
    void recoveryChanged();
    void operationsChanged();
    void entriesByOperationChanged();
    void restoreMessagesChanged();
    void historyErrorChanged();
    void operationsWithRowsLostChanged();
    void isConfirmedChanged();
    // After a real run, with the original paths of the items it moved, in order.
    void itemsRemoved(const std::vector<std::string>& paths);
    // After each successful put-back.
    void itemsRestored();

private:
    using Promise = std::shared_ptr<QPromise<void>>;
    using Done = std::function<void()>;

    static CleanupRequestItem makeRequest(const CleanupCandidate& candidate, const ScanTree* tree,
                                          std::string_view scanRootPath,
                                          std::optional<std::int64_t> duplicateCopyCount);
    void setPlan(std::optional<CleanupPlan> plan);
    void setDryRunReport(std::optional<CleanupReport> report);
    void setIsExecuting(bool executing);
    void setExecutionProgress(std::optional<ExecutionProgress> progress);
    void setOperations(std::vector<CleanupOperation> operations);
    void setEntriesByOperation(std::map<Uuid, std::vector<CleanupJournalEntry>> entries);
    void setRestoreMessage(const Uuid& id, QString message);
    void setHistoryError(std::optional<QString> error);
    void setOperationsWithRowsLost(std::set<Uuid> operations);

    // Drops the requests whose paths are in the set and their confirmations, keeping the rest.
    void removeRequests(const std::set<std::string>& paths);
    // The review changed: the confirmation and the dry run no longer apply.
    void reviewChanged();
    // The plan of the review as it now is, from what the last plan found of the unchanged items.
    void replan();
    void finishRun(CleanupReport report);
    CleanupCoordinator::Progress progressReporter();
    void reportProgress(std::size_t completed, std::size_t total);
    // `done` runs on the main thread once the outcome and the history are in place.
    void restoreThen(const CleanupJournalEntry& entry, Done done);
    void restoreEach(std::shared_ptr<const std::vector<CleanupJournalEntry>> entries, std::size_t index,
                     Promise promise);
    // Shows the put-back entries' new status in the result.
    void refreshLastReport();
    void loadHistoryThen(Done done);
    void announce(const QString& message);

    std::vector<CleanupRequestItem> requests_;
    // Looks a path up without copying it.
    struct PathHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view path) const noexcept {
            return std::hash<std::string_view>{}(path);
        }
    };
    // The requests' normalised paths, changed with them: the screens ask for every tile and row
    // they paint whether the review holds an item.
    std::unordered_set<std::string, PathHash, std::equal_to<>> requestPaths_;
    std::set<std::string> confirmedHighRiskIDs_;
    std::optional<CleanupPlan> plan_;
    // The last plan failed as a whole: every item is kept with the reason.
    bool planFailed_ = false;
    CleanupCheckCache checks_;
    std::optional<CleanupReport> dryRunReport_;
    std::optional<CleanupReport> lastReport_;
    bool isExecuting_ = false;
    std::optional<ExecutionProgress> executionProgress_;
    std::optional<JournalRecoveryReport> recovery_;
    std::vector<CleanupOperation> operations_;
    std::map<Uuid, std::vector<CleanupJournalEntry>> entriesByOperation_;
    std::map<Uuid, QString> restoreMessages_;
    std::optional<QString> historyError_;
    std::set<Uuid> operationsWithRowsLost_;
    bool isConfirmed_ = false;
    const CleanupPlanner planner_;
    const std::shared_ptr<CleanupCoordinator> coordinator_;
    const std::shared_ptr<CleanupJournalRepository> journal_;
    const std::shared_ptr<const SQLiteStore> store_;
    const std::string trashFolder_;
    std::shared_ptr<Announcer> announcer_;
    // Raised by every change of the review, so that a dry run of an earlier review is dropped.
    std::uint64_t reviewRevision_ = 0;
    // Raised by every history load, so that a load overtaken by a later one is dropped.
    std::uint64_t historyLoad_ = 0;
};

} // namespace sorvik
