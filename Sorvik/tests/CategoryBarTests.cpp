#include "Sorvik/Scan/CategoryBar.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

TEST(CategoryBar, FillsItsShareWithAVisibleStubAndNeverOverflows) {
    struct Case {
        double width;
        std::int64_t bytes;
        std::int64_t total;
        double expected;
    };
    const Case cases[] = {
        {200, 50, 100, 100},
        {200, 100, 100, 200},
        // Items without bytes on disk still show a stub.
        {200, 0, 100, 4},
        {200, 1, 1'000'000, 4},
        // A total of 0 is measured as 1.
        {200, 0, 0, 4},
        {200, 1, 0, 200},
        // More than the total fills the track and no more.
        {200, 300, 100, 200},
        // A track narrower than the stub is filled, not overrun.
        {3, 0, 100, 3},
        {0, 50, 100, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(CategoryBar::fillWidth(c.width, c.bytes, c.total), c.expected)
            << c.width << " " << c.bytes << "/" << c.total;
}

} // namespace
} // namespace sorvik
