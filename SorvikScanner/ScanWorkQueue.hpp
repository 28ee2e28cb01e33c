// The folders waiting to be listed during a scan: a last-in-first-out stack shared by the worker
// threads under one lock and condition, with the count of workers busy on an item they took.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace sorvik {

// A worker stops when the queue is closed, or when the stack is empty while no worker is busy:
// since a worker hands over an item's children no later than it reports the item done, work never
// runs out while some is still to come. The lock is a leaf lock.
template <class Item> class ScanWorkQueue {
public:
    ScanWorkQueue() = default;
    ScanWorkQueue(const ScanWorkQueue&) = delete;
    ScanWorkQueue& operator=(const ScanWorkQueue&) = delete;

    // Appends the items in order (the last is taken first) and wakes the waiting workers.
    void push(std::vector<Item>& items) {
        if (items.empty())
            return;
        {
            const std::lock_guard lock(lock_);
            for (auto& item : items)
                stack_.push_back(std::move(item));
        }
        items.clear();
        condition_.notify_all();
    }

    // The most recently pushed item, counting the caller busy until it calls done; none when the
    // walk is over or the queue closed. Waits while other workers may still push.
    std::optional<Item> pop() {
        std::unique_lock lock(lock_);
        for (;;) {
            if (closed_)
                break;
            if (!stack_.empty())
                return takeLocked();
            if (active_ < 1)
                break;
            condition_.wait(lock);
        }
        // Every other waiting worker looks again, sees the end as well and stops.
        lock.unlock();
        condition_.notify_all();
        return std::nullopt;
    }

    // The caller is done with the item it took: its children, appended in order as by push, are
    // handed over, and the most recently pushed item taken for the caller as pop takes it, in the
    // same hold of the lock that counts the caller idle. None when no item waits now: the caller
    // then waits for one in pop.
    [[nodiscard]] std::optional<Item> done(std::vector<Item>& children) {
        std::optional<Item> next;
        bool wake = false;
        {
            const std::lock_guard lock(lock_);
            for (auto& child : children)
                stack_.push_back(std::move(child));
            --active_;
            if (!closed_ && !stack_.empty())
                next = takeLocked();
            // Waiting workers take what is left, or see the end of the walk.
            wake = active_ == 0 || !stack_.empty();
        }
        children.clear();
        if (wake)
            condition_.notify_all();
        return next;
    }

    // Drops every waiting item and ends the walk for every worker at its next pop.
    void close() {
        {
            const std::lock_guard lock(lock_);
            closed_ = true;
            stack_.clear();
        }
        condition_.notify_all();
    }

private:
    // The most recently pushed item, its taker counted busy; the stack holds one and the lock is held.
    Item takeLocked() {
        ++active_;
        auto item = std::move(stack_.back());
        stack_.pop_back();
        return item;
    }

    std::mutex lock_;
    std::condition_variable condition_;
    std::vector<Item> stack_;
    std::int64_t active_ = 0;
    bool closed_ = false;
};

} // namespace sorvik
