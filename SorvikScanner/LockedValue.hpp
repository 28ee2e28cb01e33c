// A value behind a lock of its own, for the flags and counters that a scan's threads share: each
// read copies the value and each write or update happens while the lock is held, and nothing else
// does, so the lock is a leaf lock. Held that briefly by threads that each take it once or twice per
// folder, it spins for a moment before it sleeps.
#pragma once

#include "SorvikCore/AdaptiveMutex.hpp"

#include <mutex>
#include <utility>

namespace sorvik {

template <class Value> class LockedValue {
public:
    explicit LockedValue(Value value = {}) : storage_(std::move(value)) {}
    LockedValue(const LockedValue&) = delete;
    LockedValue& operator=(const LockedValue&) = delete;

    Value get() const {
        const std::lock_guard lock(lock_);
        return storage_;
    }
    void set(Value value) {
        const std::lock_guard lock(lock_);
        storage_ = std::move(value);
    }
    // Calls change(value&) under the lock.
    template <class Change> void update(Change&& change) {
        const std::lock_guard lock(lock_);
        change(storage_);
    }

private:
    mutable AdaptiveMutex lock_;
    Value storage_;
};

} // namespace sorvik
