/*
 * Checks the queue that workers share: pop takes an item and makes its taker busy, and done hands
 * in that item's children and takes the next item in one call. An empty queue is the end only when
 * nobody is busy, as a busy worker may still add children.
 */
#include "SorvikScanner/ScanWorkQueue.hpp"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace sorvik {
namespace {

TEST(ScanWorkQueue, TheLastPushedItemIsTakenFirst) {
    ScanWorkQueue<int> queue;
    std::vector<int> items{1, 2, 3};
    queue.push(items);
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(queue.pop(), 3);
    std::vector<int> children{4, 5};
    EXPECT_EQ(queue.done(children), 5); // the caller takes its own last child at once
    EXPECT_TRUE(children.empty());
    std::vector<int> none;
    // Items 1, 2 and 4 are left at this point and come out in reverse.
    EXPECT_EQ(queue.done(none), 4);
    EXPECT_EQ(queue.done(none), 2);
    EXPECT_EQ(queue.done(none), 1);
    EXPECT_EQ(queue.done(none), std::nullopt);
    EXPECT_EQ(queue.pop(), std::nullopt); // empty, and nobody busy
}

TEST(ScanWorkQueue, WorkersWaitWhileOthersMayPushAndAllStopAtTheEnd) {
    // A tree of 3 levels, 4 children each: 1 + 4 + 16 + 64 items.
    ScanWorkQueue<int> queue;
    std::vector<int> root{0};
    queue.push(root);
    std::atomic<int> taken = 0;
    std::vector<std::jthread> workers;
    for (int t = 0; t < 8; ++t)
        workers.emplace_back([&] {
            std::vector<int> children;
            for (auto depth = queue.pop(); depth;) {
                ++taken;
                // Depths 0 to 2 have children; at depth 3 the vector is still empty from the last
                // done.
                if (*depth < 3)
                    children.assign(4, *depth + 1);
                // A worker that gets nothing here goes back to pop, which waits while others are
                // busy.
                depth = queue.done(children);
                if (!depth)
                    depth = queue.pop();
            }
        });
    // Destroying a jthread joins it, so the count is final below.
    workers.clear();
    EXPECT_EQ(taken, 85);
}

TEST(ScanWorkQueue, ClosingDropsWaitingItemsAndWakesEveryWorker) {
    ScanWorkQueue<int> queue;
    std::vector<int> items{1, 2};
    queue.push(items);
    ASSERT_EQ(queue.pop(), 2); // busy: the others wait instead of stopping
    std::atomic<int> stopped = 0;
    std::vector<std::jthread> waiting;
    for (int t = 0; t < 3; ++t)
        waiting.emplace_back([&] {
            std::vector<int> none;
            for (auto item = queue.pop(); item; item = queue.pop())
                while (item)
                    item = queue.done(none);
            ++stopped;
        });
    queue.close();
    waiting.clear();
    EXPECT_EQ(stopped, 3);
    // After closing, handed-in children are dropped too.
    std::vector<int> late{9};
    EXPECT_EQ(queue.done(late), std::nullopt);
    EXPECT_EQ(queue.pop(), std::nullopt);
}

} // namespace
} // namespace sorvik
