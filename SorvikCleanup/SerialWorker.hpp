// One named thread that runs the calls handed to it one at a time, in the order they arrive; the
// caller waits for each result. A call made from the worker's own thread would wait for itself.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>

namespace sorvik {

class SerialWorker {
public:
    // The name is cut to the 15 bytes a Linux thread name holds.
    explicit SerialWorker(const std::string& name);
    // Finishes the call in progress and those already waiting, then joins.
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    // Runs the work on the worker thread and returns its result, or rethrows what it threw.
    template <class Work> std::invoke_result_t<Work> run(Work work) {
        std::packaged_task<std::invoke_result_t<Work>()> task(std::move(work));
        auto result = task.get_future();
        post([&task] { task(); });
        return result.get();
    }

private:
    void post(std::function<void()> job);
    void loop();

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace sorvik
