// Watches a running scan from the main thread: reads its progress every 0.15 s on a precise timer
// and reports its tree as changed through the refresh throttle. Stops once the run has finished;
// destroying the poller stops it at once.
#pragma once

#include "Sorvik/Controllers/TreeRefreshThrottle.hpp"
#include "SorvikCore/ScanProgress.hpp"
#include "SorvikScanner/ScanRun.hpp"

#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

namespace sorvik {

class ScanPoller {
public:
    static constexpr std::chrono::milliseconds interval{150};

    // Polls at once, then every interval, calling `onProgress` with each progress read and
    // `onTreeChanged` whenever the tree is to be re-read.
    ScanPoller(std::shared_ptr<ScanRun> run, std::function<void(ScanProgress)> onProgress,
               std::function<void()> onTreeChanged);
    ScanPoller(const ScanPoller&) = delete;
    ScanPoller& operator=(const ScanPoller&) = delete;

    bool isActive() const { return timer_.isActive(); }

private:
    void poll();

    std::shared_ptr<ScanRun> run_;
    std::function<void(ScanProgress)> onProgress_;
    std::function<void()> onTreeChanged_;
    TreeRefreshThrottle throttle_;
    QTimer timer_;
};

} // namespace sorvik
