// One named thread that runs the jobs handed to it one at a time, in the order they arrive. Each
// caller waits for its own job and receives its result or its exception, so calls from any number
// of threads reach what the worker owns strictly one after another. A job never calls `run` of its
// own worker.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>

namespace sorvik {

class SerialWorker {
public:
    // The thread's name is cut to the 15 bytes Linux keeps.
    explicit SerialWorker(std::string name);
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;
    // Runs the jobs already queued, then ends the thread.
    ~SerialWorker() = default;

    template <class Body> std::invoke_result_t<Body&> run(Body&& body) {
        using Result = std::invoke_result_t<Body&>;
        std::exception_ptr error;
        if constexpr (std::is_void_v<Result>) {
            perform([&] {
                try {
                    body();
                } catch (...) {
                    error = std::current_exception();
                }
            });
            if (error)
                std::rethrow_exception(error);
        } else {
            std::optional<Result> result;
            perform([&] {
                try {
                    result.emplace(body());
                } catch (...) {
                    error = std::current_exception();
                }
            });
            if (error)
                std::rethrow_exception(error);
            return std::move(*result);
        }
    }

private:
    struct Ticket {
        const std::function<void()>* job;
        std::promise<void> done;
    };

    // Queues the job, which must not throw, and waits until the worker has run it.
    void perform(const std::function<void()>& job);
    void loop(const std::stop_token& stop, const std::string& name);

    std::mutex mutex_;
    std::condition_variable_any ready_;
    std::deque<Ticket*> queue_;
    // Last, so that it stops before the queue goes.
    std::jthread thread_;
};

} // namespace sorvik
