// The scan the user is looking at: its session, tree and issue samples, and the live progress while
// it runs. Starts full scans and folder rescans, polls the running one, finishes and announces it,
// restores the newest stored scan at launch and applies removals made by a cleanup. Lives on the
// main thread; the scans, the restore and the saving after a removal run in the background.
//
// The asynchronous operations return a future that finishes once the operation is over; callers
// may ignore it. The controller has no cancel: the cancel controls cancel `currentRun()`, and the
// waiting operation then finishes the cancelled scan as usual.
#pragma once

#include "Sorvik/Controllers/ScanPhase.hpp"
#include "Sorvik/Controllers/ScanPoller.hpp"
#include "Sorvik/Controllers/UnreadParts.hpp"
#include "Sorvik/Services/Announcer.hpp"
#include "Sorvik/Services/AppEnvironment.hpp"
#include "SorvikCore/NodeID.hpp"
#include "SorvikCore/ScanIssue.hpp"
#include "SorvikCore/ScanProgress.hpp"
#include "SorvikCore/ScanScope.hpp"
#include "SorvikCore/ScanSession.hpp"
#include "SorvikCore/ScanSessionRepository.hpp"
#include "SorvikCore/ScanTree.hpp"
#include "SorvikScanner/ScanCoordinator.hpp"
#include "SorvikScanner/ScanResult.hpp"
#include "SorvikScanner/ScanRun.hpp"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QString>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sorvik {

class ScanController final : public QObject {
    Q_OBJECT

public:
    using Phase = ScanPhase;

    // How often a running scan saves its changed nodes.
    static constexpr std::chrono::seconds persistInterval{2};
    // Stored nodes are kept for this many of the newest sessions after a scan.
    static constexpr std::size_t keptNodeSessions = 3;

    // The coordinator from the environment's repository, classifier, enumerator and metadata.
    ScanController(const AppEnvironment& environment, std::shared_ptr<Announcer> announcer,
                   QObject* parent = nullptr);
    ScanController(std::shared_ptr<ScanSessionRepository> repository,
                   std::shared_ptr<const ScanCoordinator> coordinator, std::shared_ptr<Announcer> announcer,
                   QObject* parent = nullptr);
    ~ScanController() override;

    const Phase& phase() const { return phase_; }
    // Of the running scan, else the last one finished since launch.
    const std::optional<ScanProgress>& progress() const { return progress_; }
    const std::optional<ScanSession>& session() const { return session_; }
    const std::shared_ptr<ScanTree>& tree() const { return tree_; }
    const std::vector<ScanIssue>& issues() const { return issues_; }
    // Raised by one whenever readers must re-read the tree; never lowered.
    std::int64_t treeRevision() const { return treeRevision_; }
    // The folders of the tree that hold a part the scan did not read, worked out again on the first
    // call after the tree changes; none without a tree.
    const UnreadParts& unreadParts() const;
    // The latest failure to store or restore scan data, as a sentence for the user.
    const std::optional<QString>& persistenceWarning() const { return persistenceWarning_; }
    std::int64_t interruptedSessionsRecovered() const { return interruptedSessionsRecovered_; }
    bool isRescanning() const { return isRescanning_; }
    const std::shared_ptr<const ScanCoordinator>& coordinator() const { return coordinator_; }
    const std::shared_ptr<ScanSessionRepository>& repository() const { return repository_; }
    // From a successful preparation until that run is finished.
    const std::shared_ptr<ScanRun>& currentRun() const { return currentRun_; }
    bool isPolling() const { return poller_ != nullptr; }

    // The overview dismisses a failure through it.
    void setPhase(Phase phase);

    // Marks the sessions left unfinished by the last run interrupted and shows the newest stored
    // scan, or why it could not be read, unless a scan has been started meanwhile. Once per launch,
    // and again when the store has moved its damaged file aside.
    QFuture<void> restoreLastSession();
    // Ignored while a scan runs. A preparation failure keeps the results on screen.
    QFuture<void> startScan(const ScanScope& scope);
    // Lists one folder of the current tree again within its session. Ignored while a scan runs and
    // without a tree or a session.
    QFuture<void> rescanFolder(NodeID id);
    // Takes the paths moved to the Trash out of the tree and the session's summary; the future
    // finishes once they are saved. Save failures are dropped: the screens show the removal anyway.
    QFuture<void> removePaths(const std::vector<std::string>& paths);

signals:
    void phaseChanged();
    void progressChanged();
    void sessionChanged();
    void treeChanged();
    void issuesChanged();
    void treeRevisionChanged();
    void persistenceWarningChanged();
    void interruptedSessionsRecoveredChanged();
    void isRescanningChanged();
    void currentRunChanged();
    // A new, restored or finished result is in place (not after a removal).
    void resultsChanged();

private:
    using Promise = std::shared_ptr<QPromise<void>>;

    void setProgress(std::optional<ScanProgress> progress);
    void setSession(std::optional<ScanSession> session);
    void setTree(std::shared_ptr<ScanTree> tree);
    void setIssues(std::vector<ScanIssue> issues);
    void raiseTreeRevision();
    void setPersistenceWarning(std::optional<QString> warning);
    void setInterruptedSessionsRecovered(std::int64_t count);
    void setIsRescanning(bool rescanning);
    void setCurrentRun(std::shared_ptr<ScanRun> run);

    // Polls, runs and finishes a prepared run; prunes the stored nodes afterwards when asked.
    void runPrepared(const std::shared_ptr<ScanRun>& run, bool prune, Promise done);
    void finish(const std::shared_ptr<ScanRun>& run, const ScanResult& result);
    void announce(const QString& message);

    Phase phase_ = Phase::idle();
    std::optional<ScanProgress> progress_;
    std::optional<ScanSession> session_;
    std::shared_ptr<ScanTree> tree_;
    std::vector<ScanIssue> issues_;
    std::int64_t treeRevision_ = 0;
    // Worked out for the revision it names, when the screens first ask.
    mutable UnreadParts unreadParts_;
    mutable std::optional<std::int64_t> unreadPartsRevision_;
    std::optional<QString> persistenceWarning_;
    std::int64_t interruptedSessionsRecovered_ = 0;
    bool isRescanning_ = false;
    const std::shared_ptr<const ScanCoordinator> coordinator_;
    const std::shared_ptr<ScanSessionRepository> repository_;
    std::shared_ptr<ScanRun> currentRun_;
    std::unique_ptr<ScanPoller> poller_;
    std::shared_ptr<Announcer> announcer_;
    // Raised by every start, so that a preparation overtaken by a later start is dropped.
    std::uint64_t attempt_ = 0;
};

} // namespace sorvik
