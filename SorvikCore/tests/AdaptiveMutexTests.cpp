/*
 * Tests a mutex across threads: try_lock, exclusion under contention, the waking of waiters, and
 * its use with std::condition_variable_any. The values that threads share are plain variables
 * guarded by the mutex under test alone, and the final counts are read once the threads have been
 * joined.
 */
#include "SorvikCore/AdaptiveMutex.hpp"

#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace sorvik {
namespace {

TEST(AdaptiveMutex, TryLockFailsWhileHeldAndSucceedsOnceFree) {
    AdaptiveMutex mutex;
    ASSERT_TRUE(mutex.try_lock());
    // The attempt comes from a second thread while this one holds the mutex, and is joined before
    // the unlock.
    std::thread([&] { EXPECT_FALSE(mutex.try_lock()); }).join();
    mutex.unlock();
    std::thread([&] {
        EXPECT_TRUE(mutex.try_lock());
        mutex.unlock();
    }).join();
}

TEST(AdaptiveMutex, ThreadsTakingItInTurnNeverOverlap) {
    AdaptiveMutex mutex;
    int inside = 0;
    int overlaps = 0;
    long long total = 0;
    std::vector<std::jthread> threads;
    for (int thread = 0; thread < 8; ++thread)
        threads.emplace_back([&] {
            for (int turn = 0; turn < 20'000; ++turn) {
                const std::lock_guard lock(mutex);
                // A thread that finds `inside` above 0 has entered while another was still before
                // its decrement.
                overlaps += inside++ != 0;
                ++total;
                --inside;
            }
        });
    // Destroying a std::jthread joins it, so the turns are over when the counters are read.
    threads.clear();
    EXPECT_EQ(overlaps, 0);
    EXPECT_EQ(total, 8 * 20'000);
}

// Held far longer than any spin, so that the waiters sleep: the unlock must wake each of them.
TEST(AdaptiveMutex, WaitersThatSleptAreWokenOneAfterAnother) {
    AdaptiveMutex mutex;
    int done = 0;
    mutex.lock();
    std::vector<std::jthread> waiters;
    for (int waiter = 0; waiter < 4; ++waiter)
        waiters.emplace_back([&] {
            const std::lock_guard lock(mutex);
            ++done;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Reading `done` is no race here: this thread still holds the mutex that the waiters need to
    // change it.
    EXPECT_EQ(done, 0);
    mutex.unlock();
    waiters.clear();
    EXPECT_EQ(done, 4);
}

TEST(AdaptiveMutex, ServesAConditionThatWaitsOnIt) {
    AdaptiveMutex mutex;
    std::condition_variable_any changed;
    bool ready = false;
    std::jthread setter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const std::lock_guard lock(mutex);
        ready = true;
        changed.notify_all();
    });
    std::unique_lock lock(mutex);
    // The predicate also covers a setter that ran first: `ready` is then true already and the wait
    // returns without needing the notification.
    changed.wait(lock, [&] { return ready; });
    EXPECT_TRUE(ready);
}

} // namespace
} // namespace sorvik
