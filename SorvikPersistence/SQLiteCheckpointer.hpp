// Folds the write-ahead log back into the database file on a thread and connection of its own.
// SQLite would otherwise copy the log's pages inside the commit that fills it, so a large write,
// such as a scan's nodes, would pay for every page twice on the store's one thread. The writer
// tells it after each commit how large the log has grown; from the size SQLite folds at on its own,
// it asks its thread to fold what it can without waiting for readers or writers.
#pragma once

#include "SorvikPersistence/SQLiteConnection.hpp"

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace sorvik {

class SQLiteCheckpointer {
public:
    static constexpr const char* threadName = "Sorvik.Checkpt";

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
    void committed(int logPages);
    void loop(const std::stop_token& stop);

    SQLiteConnection& writer_;
    SQLiteConnection connection_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    bool requested_ = false;
    std::jthread thread_;
};

} // namespace sorvik
