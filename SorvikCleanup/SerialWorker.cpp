/*
 * Callers append jobs under the mutex and wake the thread, which takes them from the front until
 * the destructor sets the stop flag and the queue is empty.
 */
#include "SorvikCleanup/SerialWorker.hpp"

#include <pthread.h>

namespace sorvik {

// thread_ is declared last, so the mutex, queue and flag exist before loop() uses them.
SerialWorker::SerialWorker(const std::string& name) : thread_([this] { loop(); }) {
    ::pthread_setname_np(thread_.native_handle(), name.substr(0, 15).c_str());
}

SerialWorker::~SerialWorker() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_one();
    thread_.join();
}

void SerialWorker::post(std::function<void()> job) {
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    ready_.notify_one();
}

void SerialWorker::loop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty())
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs unlocked, so other threads can queue meanwhile.
        job();
    }
}

} // namespace sorvik
