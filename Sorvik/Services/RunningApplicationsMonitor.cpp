#include "Sorvik/Services/RunningApplicationsMonitor.hpp"

#include <QtConcurrent/QtConcurrentRun>

namespace sorvik {

RunningApplicationsMonitor::RunningApplicationsMonitor(Reader reader, std::chrono::milliseconds interval,
                                                       QObject* parent)
    : QObject(parent), reader_(std::move(reader)), current_(std::make_shared<LockedValue<Identifiers>>()) {
    refresh();
    connect(&pending_, &QFutureWatcher<Identifiers>::finished, this,
            [this] { current_->set(pending_.result()); });
    connect(&timer_, &QTimer::timeout, this, &RunningApplicationsMonitor::poll);
    timer_.start(interval);
}

void RunningApplicationsMonitor::refresh() {
    current_->set(reader_());
}

std::function<RunningApplicationsMonitor::Identifiers()> RunningApplicationsMonitor::snapshotReader() const {
    return [current = current_] { return current->get(); };
}

// A read still running when the monitor goes finishes on the pool with its own copy of the reader,
// and its result is dropped with the watcher.
void RunningApplicationsMonitor::poll() {
    if (pending_.isRunning())
        return;
    pending_.setFuture(QtConcurrent::run(reader_));
}

} // namespace sorvik
