// One prepared scan, or one folder rescan, from the moment the coordinator assembles it until its
// session is finished: runs the engine, saves the tree's changed nodes in the background while the
// engine works, then writes the rest, the issue samples and the final session. Shared between the
// task that runs it and the poller of its progress.
#pragma once

#include "SorvikClassification/ClassificationEngine.hpp"
#include "SorvikCore/Date.hpp"
#include "SorvikCore/ScanProgress.hpp"
#include "SorvikCore/ScanSession.hpp"
#include "SorvikCore/ScanSessionRepository.hpp"
#include "SorvikCore/ScanSummary.hpp"
#include "SorvikCore/ScanTree.hpp"
#include "SorvikScanner/FileEnumerator.hpp"
#include "SorvikScanner/IssueCollector.hpp"
#include "SorvikScanner/LockedValue.hpp"
#include "SorvikScanner/ScanConfiguration.hpp"
#include "SorvikScanner/ScanEngine.hpp"
#include "SorvikScanner/ScanResult.hpp"
#include "SorvikScanner/ScanWorkItem.hpp"

#include <chrono>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace sorvik {

class ScanRun {
public:
    // Everything a run is made of; the coordinator fills it.
    struct Setup {
        ScanSession session; // in progress
        std::shared_ptr<ScanTree> tree;
        ClassificationEngine classifier;
        ScanConfiguration configuration;
        std::shared_ptr<const FileEnumerator> enumerator;
        // Empty, or seeded with what a rescan keeps of the earlier scan.
        std::unique_ptr<IssueCollector> issues;
        Date now; // the reference date of age-dependent rules
        std::vector<ScanWorkItem> workItems;
        std::shared_ptr<ScanSessionRepository> repository;
        std::chrono::steady_clock::duration persistInterval;
        // Of an earlier completed scan of the same root, for the estimate; none for a rescan.
        std::optional<ScanSummary> previousSummary;
        // A rescan's: the run stores the session as running before anything else it writes, on its
        // own thread, so that whoever starts it never waits for the store.
        bool storesSessionAtStart = false;
    };

    // Progress estimates stop short of this until the engine has stopped.
    static constexpr double estimateCap = 0.99;
    // Progress reports at most this many categories.
    static constexpr std::size_t topCategoryCount = 8;
    // The background saving also saves, before its interval is up, once this many nodes have
    // changed, so that the first write of a large scan runs beside the walk instead of after it.
    static constexpr std::size_t earlySaveNodes = 65536;
    // How often the background saving looks at the number of changed nodes.
    static constexpr std::chrono::milliseconds earlySaveCheck{50};

    // Starts the elapsed time; runs nothing yet.
    explicit ScanRun(Setup setup);
    ScanRun(const ScanRun&) = delete;
    ScanRun& operator=(const ScanRun&) = delete;

    const ScanSession& initialSession() const { return initialSession_; }
    const std::shared_ptr<ScanTree>& tree() const { return tree_; }
    const ScanEngine& engine() const { return *engine_; }

    // Walks, saves and finishes the session; returns once every write is done. A stop request works
    // as cancel. Never fails: database failures come back as the result's persistence error. A run
    // runs once; a second call throws std::logic_error.
    ScanResult run(std::stop_token stop = {});
    // A snapshot from the tree's totals; cheap, from any thread at any time.
    ScanProgress progress() const;
    // The engine and the background saving have stopped; the final writes may still be running.
    bool isFinished() const { return finished_.get(); }
    // Asks the engine to stop; run then finishes the session as cancelled. From any thread.
    void cancel() { engine_->cancel(); }

private:
    // Saves the changed nodes every interval, and whenever many have changed, until asked to stop.
    // The next nodes are drained while the last are written, so the store never waits for a drain.
    void saveWhileRunning(std::stop_token stop);
    // Saves drained rows; on failure keeps the error and marks the rows changed again, so that a
    // later save stores them.
    void saveRows(const std::vector<PersistedNode>& rows);
    // Runs one database write; false, with the error kept, when it fails.
    template <class Write> bool write(Write&& write);
    ScanSession finalSession(ScanSessionState state) const;

    const ScanSession initialSession_;
    const std::shared_ptr<ScanTree> tree_;
    const std::shared_ptr<const FileEnumerator> enumerator_;
    const std::unique_ptr<IssueCollector> issues_;
    const std::unique_ptr<ScanEngine> engine_;
    std::vector<ScanWorkItem> workItems_;
    const std::shared_ptr<ScanSessionRepository> repository_;
    const std::chrono::steady_clock::duration persistInterval_;
    const bool storesSessionAtStart_;
    const std::optional<ScanSummary> previousSummary_;
    const Date startDate_;
    LockedValue<std::optional<std::string>> persistenceError_;
    LockedValue<bool> finished_{false};
    LockedValue<bool> started_{false};
};

} // namespace sorvik
