/*
 * Checkpoints the write-ahead log on a background thread. The writer's commit callback records the
 * log's size and wakes the loop, which folds when a request stands and mayFold agrees. The
 * request, the log size and the pauses are shared under one mutex.
 */
#include "SorvikPersistence/SQLiteCheckpointer.hpp"

#include "SorvikCore/SorvikLog.hpp"
#include "SorvikPersistence/SQLiteError.hpp"

#include <pthread.h>

namespace sorvik {

SQLiteCheckpointer::Pause::Pause(SQLiteCheckpointer* checkpointer) : checkpointer_(checkpointer) {
    if (checkpointer_)
        checkpointer_->paused(+1);
}

SQLiteCheckpointer::Pause::~Pause() {
    if (checkpointer_)
        checkpointer_->paused(-1);
}

// The thread starts before the body runs, but waits for a request, which cannot come until the
// callback is set; the query below thus has the connection to itself.
SQLiteCheckpointer::SQLiteCheckpointer(const std::string& path, SQLiteConnection& writer)
    : writer_(writer), connection_(path), thread_([this](const std::stop_token& stop) { loop(stop); }) {
    // A connection learns that the file is in WAL mode when it first reads it.
    connection_.execute("SELECT count(*) FROM sqlite_schema");
    writer_.onCommit([this](int logPages) { committed(logPages); });
}

SQLiteCheckpointer::~SQLiteCheckpointer() {
    // Stops new calls into this object first. Then thread_, declared last, is destroyed first and
    // joined before the connection it uses closes.
    writer_.onCommit({});
}

void SQLiteCheckpointer::committed(int logPages) {
    {
        const std::lock_guard lock(mutex_);
        logPages_ = logPages;
        requested_ = logPages >= SQLiteConnection::defaultCheckpointPages;
    }
    wake_.notify_one();
}

void SQLiteCheckpointer::paused(int change) {
    const std::lock_guard lock(mutex_);
    pauses_ += change;
    // Set at a pause's end too, so the quiet period runs from there.
    lastWrite_ = Clock::now();
}

bool SQLiteCheckpointer::mayFold() const {
    return logPages_ >= largestLogPages || (pauses_ == 0 && Clock::now() - lastWrite_ >= quietPeriod);
}

void SQLiteCheckpointer::loop(const std::stop_token& stop) {
    ::pthread_setname_np(::pthread_self(), threadName);
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            if (!wake_.wait(lock, stop, [&] { return requested_; }))
                return;
            // Looks again at each commit, and at least once a quiet period.
            while (!mayFold())
                if (wake_.wait_for(lock, stop, quietPeriod, [] { return false; }); stop.stop_requested())
                    return;
            // Cleared before folding, so a commit during the fold can ask for another.
            requested_ = false;
        }
        // Runs without the lock, so commits need not wait for the fold to record their size.
        try {
            connection_.checkpoint();
        } catch (const SQLiteError& error) {
            // The next commit asks again; the log only grows meanwhile.
            SorvikLog::persistence.error("Folding the database log failed: " + error.message());
        }
    }
}

} // namespace sorvik
