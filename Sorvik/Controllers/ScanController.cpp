/*
 * Turns each request to restore, scan, rescan or remove into background work plus a callback that
 * updates the members and emits their signals. The background parts capture shared pointers and
 * values, not the controller, so the state on screen is changed in the callbacks alone. A full
 * scan is prepared in the background and a folder rescan on the calling thread; both then meet in
 * `runPrepared`, which polls and runs the scan and hands its result to `finish`. Two checks keep
 * outdated work off the screen: `attempt_` for preparations and `currentRun_` for runs.
 */
#include "Sorvik/Controllers/ScanController.hpp"

#include "Sorvik/Controllers/ScanBaseline.hpp"
#include "Sorvik/Services/Background.hpp"
#include "Sorvik/Services/Localized.hpp"
#include "SorvikCore/ByteFormatting.hpp"
#include "SorvikCore/Date.hpp"
#include "SorvikCore/SorvikLog.hpp"

#include <exception>
#include <variant>

namespace sorvik {

namespace {

QString qText(const std::string& text) {
    return QString::fromStdString(text);
}

QFuture<void> ready() {
    return QtFuture::makeReadyFuture();
}

// What preparing a scan gives: its run, or the text of the failure.
using Preparation = std::variant<std::shared_ptr<ScanRun>, QString>;

// What the restore at launch found.
struct Restoration {
    std::optional<std::int64_t> interrupted;
    std::optional<ScanCoordinator::RestoredSession> restored;
    std::optional<QString> failure;
};

// Returns nothing both when no earlier scan matches and when the lookup throws, so the caller
// cannot tell the two apart and need not.
std::optional<ScanSummary> baselineSummary(ScanSessionRepository& repository, const ScanScope& scope) {
    try {
        if (auto baseline =
                ScanBaseline::choose(repository.recentSessions(ScanBaseline::candidates), scope.rootURL))
            return baseline->summary;
    } catch (const std::exception& error) {
        // Without a baseline the scan only lacks its estimate.
        SorvikLog::persistence.error(std::string("Looking up the previous scan failed: ") + error.what());
    }
    return std::nullopt;
}

} // namespace

// The controller and its coordinator are given the same repository, so that both work on one set
// of stored sessions. The environment's classifier and metadata are dereferenced here and must be
// set.
ScanController::ScanController(const AppEnvironment& environment, std::shared_ptr<Announcer> announcer,
                               QObject* parent)
    : ScanController(environment.scanRepository,
                     std::make_shared<const ScanCoordinator>(environment.scanRepository,
                                                             *environment.classifier, environment.enumerator,
                                                             *environment.metadata, persistInterval),
                     std::move(announcer), parent) {}

ScanController::ScanController(std::shared_ptr<ScanSessionRepository> repository,
                               std::shared_ptr<const ScanCoordinator> coordinator,
                               std::shared_ptr<Announcer> announcer, QObject* parent)
    : QObject(parent), coordinator_(std::move(coordinator)), repository_(std::move(repository)),
      announcer_(std::move(announcer)) {}

ScanController::~ScanController() {
    // The run works on the thread pool, which the application waits for when it quits: stop the
    // walk rather than make a quit wait for all of it.
    if (currentRun_)
        currentRun_->cancel();
}

QFuture<void> ScanController::restoreLastSession() {
    auto promise = startedPromise();
    auto future = promise->future();
    runInBackground(
        this,
        [repository = repository_, coordinator = coordinator_] {
            Restoration found;
            try {
                // Marking comes before reading, so that the newest session is read with its
                // interrupted state already stored.
                found.interrupted = repository->markUnfinishedSessionsInterrupted();
                const auto newest = repository->recentSessions(1);
                if (!newest.empty())
                    found.restored = coordinator->restoreSession(newest.front().id, Date::now());
            } catch (const std::exception& error) {
                // Whatever was found before the exception is kept: if marking succeeds and the
                // restore then throws, the callback gets both the count and the failure.
                found.failure = qText(error.what());
            }
            return found;
        },
        [this, promise](Restoration found) {
            if (found.interrupted)
                setInterruptedSessionsRecovered(*found.interrupted);
            // A scan started while the restore ran wins, with what it says of storing its results.
            if (phase_ == Phase::idle()) {
                // Set even when there is no failure, which clears an earlier warning.
                setPersistenceWarning(found.failure);
                if (found.restored) {
                    // The data goes in before the phase changes, so that a slot called directly by
                    // `phaseChanged` already reads the restored session, tree and issues. With an
                    // empty store the phase stays idle.
                    setSession(std::move(found.restored->session));
                    setTree(std::move(found.restored->tree));
                    setIssues(std::move(found.restored->issues));
                    setPhase(Phase::finished());
                    raiseTreeRevision();
                    emit resultsChanged();
                }
            }
            promise->finish();
        });
    return future;
}

QFuture<void> ScanController::startScan(const ScanScope& scope) {
    if (phase_.isScanning())
        return ready();
    // The callback below keeps this number. If this start is number 4 and another one raises
    // `attempt_` to 5 before the preparation ends, the callback finds 4 != 5, finishes its promise
    // and changes nothing else.
    const auto attempt = ++attempt_;
    // The phase changes before the work leaves this thread, so a second call made during the
    // preparation already returns at the check above.
    setPhase(Phase::scanning());
    // Replaces the last scan's figures at once; only the path is filled in until the poller reads
    // the run's own progress.
    ScanProgress fresh;
    fresh.currentPath = scope.normalizedRootPath();
    setProgress(std::move(fresh));
    setPersistenceWarning(std::nullopt);
    announce(localized("Scanning %@", {scope.displayName}));

    auto promise = startedPromise();
    auto future = promise->future();
    runInBackground(
        this,
        [repository = repository_, coordinator = coordinator_, scope]() -> Preparation {
            // Stands outside the `try` because `baselineSummary` handles its own exceptions: a
            // failed lookup must not turn into a failed scan.
            const auto previous = baselineSummary(*repository, scope);
            try {
                return coordinator->prepareScan(scope, previous, Date::now());
            } catch (const std::exception& error) {
                return qText(error.what());
            }
        },
        [this, attempt, promise](Preparation prepared) {
            if (attempt != attempt_) {
                promise->finish();
                return;
            }
            // The session, tree and issues are left alone here, which is what keeps the earlier
            // results readable next to the failure.
            if (const auto* failure = std::get_if<QString>(&prepared)) {
                setCurrentRun(nullptr);
                setPhase(Phase::failed(*failure));
                announce(*failure);
                promise->finish();
                return;
            }
            const auto run = std::get<std::shared_ptr<ScanRun>>(std::move(prepared));
            // All of this precedes `runPrepared`, whose poller polls as soon as it is built and
            // may raise the tree revision: by then the tree in place must be this run's. `finish`
            // does not set the tree again, since the one shown from here on is the one the run
            // works with.
            setCurrentRun(run);
            setSession(run->initialSession());
            setTree(run->tree());
            setIssues({});
            raiseTreeRevision();
            emit resultsChanged();
            runPrepared(run, true, promise);
        });
    return future;
}

QFuture<void> ScanController::rescanFolder(NodeID id) {
    if (phase_.isScanning() || !tree_ || !session_)
        return ready();
    std::shared_ptr<ScanRun> run;
    try {
        // Prepared on the calling thread, so the outcome is known at once and no attempt number
        // has to be compared afterwards. The current tree is handed to the run, which is why
        // `setTree` is not called on this path.
        run = coordinator_->prepareRescan(id, tree_, *session_, issues_, Date::now());
    } catch (const std::exception& error) {
        setPhase(Phase::failed(qText(error.what())));
        return ready();
    }
    // Makes the callback of a full scan's preparation that is still under way drop its result.
    ++attempt_;
    setCurrentRun(run);
    // Set before the phase, so that a slot on `phaseChanged` can already tell a folder rescan from
    // a full scan.
    setIsRescanning(true);
    setPhase(Phase::scanning());
    auto promise = startedPromise();
    auto future = promise->future();
    runPrepared(run, false, promise);
    return future;
}

// Finishes `done` on each of its three ways out: the run was given up, no pruning was asked for,
// or the pruning is over. The future handed to the caller therefore covers the pruning as well,
// although the results are on screen before it begins.
void ScanController::runPrepared(const std::shared_ptr<ScanRun>& run, bool prune, Promise done) {
    // The poller's constructor calls back before it returns, so the first progress signal goes out
    // before `poller_` holds the new poller.
    poller_ = std::make_unique<ScanPoller>(
        run, [this](ScanProgress progress) { setProgress(std::move(progress)); },
        [this] { raiseTreeRevision(); });
    runInBackground(
        this, [run] { return run->run(); },
        [this, run, prune, done](ScanResult result) {
            // A run that is no longer the current one was given up; its results are not shown.
            if (run != currentRun_) {
                done->finish();
                return;
            }
            finish(run, result);
            if (!prune) {
                done->finish();
                return;
            }
            runInBackground(
                this,
                [repository = repository_] {
                    // A failure here is only logged: the scan itself is done and its results stay
                    // as shown.
                    try {
                        repository->pruneNodesKeepingLatest(keptNodeSessions);
                    } catch (const std::exception& error) {
                        SorvikLog::persistence.error(std::string("Pruning stored nodes failed: ") +
                                                     error.what());
                    }
                },
                [done] { done->finish(); });
        });
}

// A cancelled scan passes through the same steps as a complete one and differs only in the
// announcement. `run` refers to the callback's own pointer rather than to `currentRun_`, so it
// stays valid after that member is cleared.
void ScanController::finish(const std::shared_ptr<ScanRun>& run, const ScanResult& result) {
    poller_.reset();
    setCurrentRun(nullptr);
    setIsRescanning(false);
    // The poller reports nothing once the run is finished, so the closing figures have to be read
    // here; otherwise those of the last poll would stay on screen.
    setProgress(run->progress());
    setSession(result.session);
    setIssues(result.issues);
    // A run without a storage error clears the warning left by an earlier one.
    setPersistenceWarning(result.persistenceError ? std::optional(qText(*result.persistenceError))
                                                  : std::nullopt);
    setPhase(Phase::finished());
    raiseTreeRevision();
    emit resultsChanged();
    if (result.session.state == ScanSessionState::cancelled)
        announce(localized("Scan cancelled. Partial results are shown."));
    else
        announce(localized("Scan complete. %@ analyzed.",
                           {ByteFormatting::format(result.session.summary.allocatedBytes)}));
}

QFuture<void> ScanController::removePaths(const std::vector<std::string>& paths) {
    if (!tree_)
        return ready();
    // Paths that have no node in the tree are skipped.
    for (const auto& path : paths)
        if (const auto id = tree_->nodeIDForPath(path))
            tree_->removeNode(*id);
    auto saving = ready();
    if (session_) {
        auto updated = *session_;
        // The totals are worked out again from what is left in the tree, while the issue counts
        // are carried over unchanged.
        updated.summary = tree_->summary(updated.summary.issueCount, updated.summary.issueCounts);
        setSession(updated);
        // The changed nodes are drained on this thread while the lambda is being built, so the
        // background work writes its own rows and does not touch the tree. Without a session
        // nothing is drained or saved, and the future returned is already finished.
        saving = runInBackground(
            this,
            [repository = repository_, rows = tree_->drainDirtyNodes(), session = std::move(updated)] {
                // Each write is tried on its own: a session saved without its nodes still shows the
                // new totals at the next launch.
                try {
                    repository->saveNodes(rows, session.id);
                } catch (const std::exception& error) {
                    SorvikLog::persistence.error(std::string("Saving removed nodes failed: ") + error.what());
                }
                try {
                    repository->updateSession(session);
                } catch (const std::exception& error) {
                    SorvikLog::persistence.error(std::string("Saving the session failed: ") + error.what());
                }
            },
            [] {});
    }
    // Does not wait for the saving, so readers see the removal at once.
    raiseTreeRevision();
    return saving;
}

void ScanController::announce(const QString& message) {
    announcer_->announce(message);
}

void ScanController::setPhase(Phase phase) {
    // The comparison covers the message too: a second failure with another text is signalled, one
    // with the same text is not.
    if (phase == phase_)
        return;
    phase_ = std::move(phase);
    emit phaseChanged();
}

void ScanController::setProgress(std::optional<ScanProgress> progress) {
    if (progress == progress_)
        return;
    progress_ = std::move(progress);
    emit progressChanged();
}

void ScanController::setSession(std::optional<ScanSession> session) {
    if (session == session_)
        return;
    session_ = std::move(session);
    emit sessionChanged();
}

const UnreadParts& ScanController::unreadParts() const {
    // An empty cached revision differs from every number and forces the work. If the parts were
    // worked out at revision 7, calls at 7 return them as they are, and the first call at 8 builds
    // them again.
    if (unreadPartsRevision_ != treeRevision_) {
        unreadParts_ = tree_ ? UnreadParts(*tree_) : UnreadParts();
        unreadPartsRevision_ = treeRevision_;
    }
    return unreadParts_;
}

void ScanController::setTree(std::shared_ptr<ScanTree> tree) {
    tree_ = std::move(tree);
    // The revision is raised separately, after this. Without the reset, a slot on `treeChanged`
    // that asks for the unread parts would get those of the previous tree.
    unreadPartsRevision_.reset();
    emit treeChanged();
}

void ScanController::setIssues(std::vector<ScanIssue> issues) {
    if (issues == issues_)
        return;
    issues_ = std::move(issues);
    emit issuesChanged();
}

void ScanController::raiseTreeRevision() {
    ++treeRevision_;
    emit treeRevisionChanged();
}

void ScanController::setPersistenceWarning(std::optional<QString> warning) {
    if (warning == persistenceWarning_)
        return;
    persistenceWarning_ = std::move(warning);
    emit persistenceWarningChanged();
}

void ScanController::setInterruptedSessionsRecovered(std::int64_t count) {
    if (count == interruptedSessionsRecovered_)
        return;
    interruptedSessionsRecovered_ = count;
    emit interruptedSessionsRecoveredChanged();
}

void ScanController::setIsRescanning(bool rescanning) {
    if (rescanning == isRescanning_)
        return;
    isRescanning_ = rescanning;
    emit isRescanningChanged();
}

void ScanController::setCurrentRun(std::shared_ptr<ScanRun> run) {
    // Signalled on each call, even when the run stays the same, as when a failed preparation sets
    // null over null.
    currentRun_ = std::move(run);
    emit currentRunChanged();
}

} // namespace sorvik
