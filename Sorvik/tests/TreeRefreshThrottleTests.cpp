/*
 * Feeds the throttle generation numbers with made-up times instead of waiting on a real clock, so
 * the one-second limit is checked to the exact millisecond.
 */
#include "Sorvik/Controllers/TreeRefreshThrottle.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

using namespace std::chrono_literals;

TEST(TreeRefreshThrottle, PublishesOnlyChangesAndAtMostOnceASecond) {
    const auto start = TreeRefreshThrottle::Clock::time_point{} + 100s;
    struct Poll {
        std::chrono::milliseconds at;
        std::uint64_t generation;
        bool published;
    };
    // Two changes within one second: the first at once, the second by the first poll a second later.
    const Poll polls[] = {
        {0ms, 0, false},    {150ms, 3, true},   {300ms, 3, false},  {450ms, 7, false},
        {1000ms, 7, false}, {1150ms, 7, true},  {1300ms, 7, false}, {5000ms, 7, false},
        {5150ms, 8, true},  {5300ms, 9, false}, {6150ms, 9, true},
    };
    // One throttle takes the polls in order, since an answer rests on the last publication: 9 is
    // held back at 5300ms and let out at 6150ms, exactly 1000ms after 5150ms.
    TreeRefreshThrottle throttle;
    for (const auto& poll : polls) {
        SCOPED_TRACE(poll.at.count());
        EXPECT_EQ(throttle.shouldPublish(poll.generation, start + poll.at), poll.published);
    }
}

TEST(TreeRefreshThrottle, TheFirstChangeIsPublishedAtOnce) {
    TreeRefreshThrottle throttle;
    EXPECT_TRUE(throttle.shouldPublish(1, TreeRefreshThrottle::Clock::time_point{}));
}

} // namespace
} // namespace sorvik
