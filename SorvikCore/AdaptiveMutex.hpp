// A mutex that spins a while before it sleeps: for a lock that many threads take for a short
// while, a waiter usually gets it within the spin, without the sleep and the wait for a processor
// that follows a wake-up on a busy machine. The spin only reads the lock until it looks free, so
// that the holder keeps its line while waiters spin.
#pragma once

#include <atomic>

namespace sorvik {

class AdaptiveMutex {
public:
    AdaptiveMutex() = default;
    AdaptiveMutex(const AdaptiveMutex&) = delete;
    AdaptiveMutex& operator=(const AdaptiveMutex&) = delete;

    void lock() {
        if (try_lock())
            return;
        for (int i = 0; i < spinLimit; ++i) {
            pause();
            if (state_.load(std::memory_order_relaxed) == free && try_lock())
                return;
        }
        // Marked contended, so that the holder's unlock wakes a sleeper.
        while (state_.exchange(contended, std::memory_order_acquire) != free)
            state_.wait(contended, std::memory_order_relaxed);
    }
    bool try_lock() {
        auto expected = free;
        return state_.compare_exchange_strong(expected, held, std::memory_order_acquire,
                                              std::memory_order_relaxed);
    }
    void unlock() {
        if (state_.exchange(free, std::memory_order_release) == contended)
            state_.notify_one();
    }

private:
    // Pauses before the spin gives up: a few tens of microseconds, longer than the lock is held
    // but much shorter than a sleep and its wake-up.
    static constexpr int spinLimit = 2000;
    static constexpr int free = 0;
    static constexpr int held = 1;
    static constexpr int contended = 2; // held, and some thread may sleep on it

    static void pause() {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#elif defined(__aarch64__)
        asm volatile("yield");
#endif
    }

    std::atomic<int> state_ = free;
};

} // namespace sorvik
