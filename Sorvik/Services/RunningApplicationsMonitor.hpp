// The identifiers of the applications running now, kept fresh by polling the process table (the
// desktop announces no launches or terminations) and readable from any thread. A poll reads on the
// thread pool and swaps the whole set in on the main thread, so a reader sees the old set or the
// new one in full, and a quit application stays visible until the next poll.
#pragma once

#include "SorvikScanner/LockedValue.hpp"

#include <QFutureWatcher>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace sorvik {

class RunningApplicationsMonitor : public QObject {
    Q_OBJECT

public:
    using Identifiers = std::set<std::string>;
    // Reads the identifiers as the platform reports them; called from the thread pool.
    using Reader = std::function<Identifiers()>;

    static constexpr std::chrono::milliseconds defaultInterval{2000};

    // Reads once before returning, then polls every `interval`.
    explicit RunningApplicationsMonitor(Reader reader, std::chrono::milliseconds interval = defaultInterval,
                                        QObject* parent = nullptr);

    // Reads now, on the calling (main) thread.
    void refresh();
    // A copy of the current set.
    Identifiers identifiers() const { return current_->get(); }
    // A function that reads the current set from any thread; it stays valid after the monitor is
    // gone and then keeps the last set read.
    std::function<Identifiers()> snapshotReader() const;

private:
    void poll();

    Reader reader_;
    std::shared_ptr<LockedValue<Identifiers>> current_;
    QTimer timer_;
    QFutureWatcher<Identifiers> pending_;
};

} // namespace sorvik
