// Folds the write-ahead log back into the database file on a thread and connection of its own.
// SQLite would otherwise copy the log's pages inside the commit that fills it, so a large write,
// such as a scan's nodes, would pay for every page twice on the store's one thread. The writer
// tells it after each commit how large the log has grown; from the size SQLite folds at on its own,
// it folds what it can without waiting for readers or writers, once the writes of nodes pause.
#pragma once

#include "SorvikPersistence/SQLiteConnection.hpp"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace sorvik {

class SQLiteCheckpointer {
public:
    static constexpr const char* threadName = "Sorvik.Checkpt";
    // Folding waits this long after the last write of nodes, as a scan saves one batch after another.
    static constexpr std::chrono::milliseconds quietPeriod{250};
    // A log this large, in pages, is folded even while writes go on.
    static constexpr int largestLogPages = 65536;

    // Holds folding back while it lives: folding beside a large write slows the write down.
    class Pause {
    public:
        // Nothing is held without a checkpointer.
        explicit Pause(SQLiteCheckpointer* checkpointer);
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;
        ~Pause();

    private:
        SQLiteCheckpointer* checkpointer_;
    };

    // Opens its own connection to the database file, which must already be in WAL mode, and takes
    // the writer's checkpoints off it. Called on the writer's thread, which must outlive it.
    // Throws SQLiteError::openFailed.
    SQLiteCheckpointer(const std::string& path, SQLiteConnection& writer);
    SQLiteCheckpointer(const SQLiteCheckpointer&) = delete;
    SQLiteCheckpointer& operator=(const SQLiteCheckpointer&) = delete;
    // On the writer's thread: gives the checkpoints back to the writer and ends the thread after the
    // fold in progress. Closing the last connection folds the rest.
    ~SQLiteCheckpointer();

private:
    using Clock = std::chrono::steady_clock;

    void committed(int logPages);
    void paused(int change);
    void loop(const std::stop_token& stop);
    // Under the lock: true when the writes have paused long enough or the log is too large.
    bool mayFold() const;

    SQLiteConnection& writer_;
    SQLiteConnection connection_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    bool requested_ = false;
    int logPages_ = 0;
    int pauses_ = 0;
    Clock::time_point lastWrite_;
    std::jthread thread_;
};

} // namespace sorvik
