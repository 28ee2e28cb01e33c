/*
 * Callers put a pointer to a ticket on their own stack into a mutex-guarded queue and block on its
 * promise, while the worker's loop takes tickets from the front and runs each with the lock
 * released.
 */
#include "SorvikCore/SerialWorker.hpp"

#include <pthread.h>

namespace sorvik {

SerialWorker::SerialWorker(std::string name)
    : thread_([this, name = std::move(name)](const std::stop_token& stop) { loop(stop, name); }) {}

void SerialWorker::perform(const std::function<void()>& job) {
    Ticket ticket{&job, {}};
    auto done = ticket.done.get_future();
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(&ticket);
    }
    ready_.notify_one();
    // Returning sooner would destroy the ticket the worker still points to.
    done.wait();
}

void SerialWorker::loop(const std::stop_token& stop, const std::string& name) {
    ::pthread_setname_np(::pthread_self(), name.substr(0, 15).c_str());
    for (;;) {
        Ticket* ticket = nullptr;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, stop, [&] { return !queue_.empty(); });
            // A stop request also ends the wait, so the loop leaves only once the queue is empty.
            if (queue_.empty())
                return;
            ticket = queue_.front();
            queue_.pop_front();
        }
        (*ticket->job)();
        ticket->done.set_value();
    }
}

} // namespace sorvik
