/*
 * Checks the arc geometry and the ticking of the orbit drawing shown during a scan. The static
 * arcs function takes a fraction, the motion flag and a time in seconds, so the first two tests
 * need no widget. The last one puts an orbit in a window and changes one condition at a time to
 * see when ticking stops and resumes.
 */
#include "Sorvik/Scan/ScanOrbit.hpp"

#include <QWidget>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

using Arc = ScanOrbit::Arc;

// The span is the fraction of 360 degrees, clamped to one turn: 0.99 gives 356.4, 1.5 gives 360
// and -0.2 gives 0. Neither the motion flag nor the time may change it.
TEST(ScanOrbit, AnEstimateGrowsOneArcClockwiseFromTheTop) {
    struct Case {
        double fraction;
        double span;
    };
    const Case cases[] = {{0, 0}, {0.5, 180}, {0.99, 356.4}, {1, 360}, {1.5, 360}, {-0.2, 0}};
    for (const auto& c : cases)
        for (const bool animate : {true, false}) {
            const auto arcs = ScanOrbit::arcs(c.fraction, animate, 12.5);
            ASSERT_EQ(arcs.size(), 1u);
            EXPECT_EQ(arcs[0].inset, 0);
            EXPECT_EQ(arcs[0].start, -90);
            EXPECT_NEAR(arcs[0].span, c.span, 1e-9) << c.fraction;
            EXPECT_EQ(arcs[0].width, 8);
        }
}

TEST(ScanOrbit, WithoutAnEstimateThreeArcsTurnAtTheirOwnSpeedsOrStandStill) {
    const std::vector<Arc> still{{0, 0, 70, 1.0, 7}, {14, 120, 70, 0.72, 5.5}, {28, 240, 70, 0.44, 4}};
    EXPECT_EQ(ScanOrbit::arcs(std::nullopt, false, 0), still);
    EXPECT_EQ(ScanOrbit::arcs(std::nullopt, false, 1234.5), still) << "still whatever the time";
    EXPECT_EQ(ScanOrbit::arcs(std::nullopt, true, 0), still) << "the turning arcs start where they stand";

    // One second on: clockwise 120° a second, counter-clockwise 84°, clockwise 54°.
    const auto turned = ScanOrbit::arcs(std::nullopt, true, 1);
    ASSERT_EQ(turned.size(), 3u);
    // Each start is the resting angle moved by one second of turning: 0 + 120, 120 - 84 and 240 +
    // 54.
    EXPECT_DOUBLE_EQ(turned[0].start, 120);
    EXPECT_DOUBLE_EQ(turned[1].start, 36);
    EXPECT_DOUBLE_EQ(turned[2].start, 294);
    // Far from 2001 the angles stay within one turn.
    for (const auto& arc : ScanOrbit::arcs(std::nullopt, true, 787'000'000.25))
        EXPECT_LT(std::abs(arc.start), 360);
}

TEST(ScanOrbit, TicksOnlyWhileShownTurningAndWithoutAnEstimate) {
    QWidget window;
    ScanOrbit orbit(&window);
    EXPECT_FALSE(orbit.isTicking()) << "not shown";
    window.show();
    EXPECT_TRUE(orbit.isTicking());
    // A whole number of milliseconds must be at least 34 to pass, since 33 gives 30.3 frames a
    // second.
    EXPECT_LE(1000.0 / ScanOrbit::frameInterval, 30);

    orbit.setAnimate(false);
    EXPECT_FALSE(orbit.isTicking()) << "reduced motion";
    orbit.setAnimate(true);
    EXPECT_TRUE(orbit.isTicking());

    orbit.setFraction(0.4);
    EXPECT_FALSE(orbit.isTicking()) << "an estimate moves only with new progress";
    orbit.setFraction(std::nullopt);
    EXPECT_TRUE(orbit.isTicking());

    window.hide();
    EXPECT_FALSE(orbit.isTicking()) << "hidden";
    window.show();
    EXPECT_TRUE(orbit.isTicking());
    orbit.hide();
    EXPECT_FALSE(orbit.isTicking()) << "hidden itself";
}

} // namespace
} // namespace sorvik
