// The handle a controller keeps of the background task it started last: cancelling it marks the
// task so that its late result is dropped, and work that checks the token stops early. Handles
// compare by identity; the controller keeps one until it starts the next task.
#pragma once

#include <QFuture>
#include <stop_token>
#include <utility>

namespace sorvik {

class TaskHandle {
public:
    void cancel() { stop_.request_stop(); }
    bool isCancelled() const { return stop_.stop_requested(); }
    // For work on another thread that can stop part-way.
    std::stop_token token() const { return stop_.get_token(); }

    // Finishes once the task's result was applied or dropped.
    const QFuture<void>& finished() const { return finished_; }
    void setFinished(QFuture<void> future) { finished_ = std::move(future); }

private:
    std::stop_source stop_;
    QFuture<void> finished_;
};

} // namespace sorvik
