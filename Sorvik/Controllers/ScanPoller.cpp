/*
 * Turns timer ticks into two callbacks: progress at each poll, and a tree change only when the
 * throttle allows it.
 */
#include "Sorvik/Controllers/ScanPoller.hpp"

namespace sorvik {

ScanPoller::ScanPoller(std::shared_ptr<ScanRun> run, std::function<void(ScanProgress)> onProgress,
                       std::function<void()> onTreeChanged)
    : run_(std::move(run)), onProgress_(std::move(onProgress)), onTreeChanged_(std::move(onTreeChanged)) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(interval);
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start();
    // Comes after the start, so a run that is already finished stops the timer at once.
    poll();
}

void ScanPoller::poll() {
    if (run_->isFinished()) {
        timer_.stop();
        return;
    }
    onProgress_(run_->progress());
    if (throttle_.shouldPublish(run_->tree()->generation(), TreeRefreshThrottle::Clock::now()))
        onTreeChanged_();
}

} // namespace sorvik
