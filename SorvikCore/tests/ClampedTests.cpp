/*
 * Tests the limiting of a value to a range with integers and doubles, inside, outside and exactly
 * on the bounds.
 */
#include "SorvikCore/Clamped.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

TEST(Clamped, RaisesToTheLowerBoundThenCutsToTheUpper) {
    // The last row has crossed bounds: 5 is raised to 10 and then cut to 1, so the upper bound
    // wins.
    const struct {
        int value, lower, upper, result;
    } cases[] = {
        {5, 1, 10, 5}, {-3, 1, 10, 1}, {42, 1, 10, 10}, {1, 1, 10, 1}, {10, 1, 10, 10}, {5, 10, 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clamped(c.value, c.lower, c.upper), c.result)
            << c.value << " in " << c.lower << "..." << c.upper;
    EXPECT_EQ(clamped(0.5, 0.0, 0.99), 0.5);
    EXPECT_EQ(clamped(1.25, 0.0, 0.99), 0.99);
}

} // namespace
} // namespace sorvik
