#include "SorvikScanner/ScanRun.hpp"

#include "SorvikCore/SorvikLog.hpp"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace sorvik {

ScanRun::ScanRun(Setup setup)
    : initialSession_(std::move(setup.session)), tree_(std::move(setup.tree)),
      enumerator_(std::move(setup.enumerator)), issues_(std::move(setup.issues)),
      engine_(std::make_unique<ScanEngine>(*tree_, std::move(setup.classifier),
                                           std::move(setup.configuration), *enumerator_, *issues_,
                                           setup.now)),
      workItems_(std::move(setup.workItems)), repository_(std::move(setup.repository)),
      persistInterval_(setup.persistInterval), storesSessionAtStart_(setup.storesSessionAtStart),
      previousSummary_(std::move(setup.previousSummary)), startDate_(Date::now()) {}

template <class Write> bool ScanRun::write(Write&& write) {
    try {
        write();
        return true;
    } catch (const std::exception& error) {
        SorvikLog::scanner.error(std::string("Saving the scan failed: ") + error.what());
        persistenceError_.set(error.what());
        return false;
    }
}

ScanResult ScanRun::run(std::stop_token stop) {
    bool again = false;
    started_.update([&](bool& started) { again = std::exchange(started, true); });
    if (again)
        throw std::logic_error("a scan run runs once");

    // A rescan's nodes are rewritten only over a session stored as running: a run killed part-way
    // leaves a session that the next launch marks interrupted, not a completed one over a
    // half-listed folder. Without that record nothing is saved before the final writes.
    const bool saving = !storesSessionAtStart_ || write([&] { repository_->updateSession(initialSession_); });
    {
        // Leaving the block asks the saver to stop and waits for it, so that a save in flight ends
        // before the final writes begin.
        std::optional<std::jthread> saver;
        if (saving)
            saver.emplace([this](std::stop_token stopSaving) { saveWhileRunning(stopSaving); });
        engine_->run(std::move(workItems_), stop);
    }

    auto state = ScanSessionState::completed;
    if (engine_->cancelled()) {
        tree_->cancelUnfinished();
        state = ScanSessionState::cancelled;
    }
    finished_.set(true);

    const auto session = finalSession(state);
    auto issues = issues_->allSamples();
    const auto rows = tree_->drainDirtyNodes();
    const auto& id = session.id;
    if (write([&] { repository_->saveNodes(rows, id); })) {
        if (write([&] { repository_->saveIssues(issues, id); }))
            write([&] { repository_->updateSession(session); });
    } else {
        tree_->requeueDrained(rows);
    }
    return {session, std::move(issues), persistenceError_.get()};
}

ScanSession ScanRun::finalSession(ScanSessionState state) const {
    auto session = initialSession_;
    session.finishedAt = Date::now();
    session.state = state;
    session.summary = tree_->summary(issues_->issueCount(), issues_->countsByName());
    return session;
}

void ScanRun::saveWhileRunning(std::stop_token stop) {
    std::mutex mutex;
    std::condition_variable_any wake;
    // The save being written; one at a time, in the order drained.
    std::future<void> writing;
    auto due = std::chrono::steady_clock::now() + persistInterval_;
    while (!stop.stop_requested()) {
        const auto now = std::chrono::steady_clock::now();
        {
            std::unique_lock lock(mutex);
            // Nothing notifies but the stop request, which ends the wait early.
            wake.wait_until(lock, stop, std::min(due, now + earlySaveCheck), [] { return false; });
        }
        if (stop.stop_requested())
            break;
        if (std::chrono::steady_clock::now() < due && tree_->dirtyNodeCount() < earlySaveNodes)
            continue;
        auto rows = tree_->drainDirtyNodes();
        if (writing.valid())
            writing.get();
        writing = std::async(std::launch::async, [this, rows = std::move(rows)] { saveRows(rows); });
        due = std::chrono::steady_clock::now() + persistInterval_;
    }
    if (writing.valid())
        writing.get();
}

void ScanRun::saveRows(const std::vector<PersistedNode>& rows) {
    // A stored scan that lacks nodes cannot be restored, so rows that failed wait for the next save.
    if (!rows.empty() && !write([&] { repository_->saveNodes(rows, initialSession_.id); }))
        tree_->requeueDrained(rows);
}

ScanProgress ScanRun::progress() const {
    const auto summary = tree_->summary(0, {});
    const bool finished = finished_.get();
    std::optional<double> estimate;
    if (finished)
        estimate = 1.0;
    else if (previousSummary_ && previousSummary_->fileCount > 0)
        estimate = std::min(estimateCap, static_cast<double>(summary.fileCount) /
                                             static_cast<double>(previousSummary_->fileCount));
    ScanProgress progress{.filesDiscovered = summary.fileCount,
                          .directoriesDiscovered = summary.directoryCount,
                          .directoriesPending = tree_->pendingDirectoryCount(),
                          .logicalBytes = summary.logicalBytes,
                          .allocatedBytes = summary.allocatedBytes,
                          .currentPath = engine_->current(),
                          .issueCount = issues_->issueCount(),
                          .elapsed = Date::now().secondsSince(startDate_),
                          .estimatedFraction = estimate,
                          .topCategories = summary.categories};
    if (progress.topCategories.size() > topCategoryCount)
        progress.topCategories.resize(topCategoryCount);
    return progress;
}

} // namespace sorvik
