#include "SorvikCore/DurationFormatting.hpp"
#include "SorvikTestSupport/IcuDefaults.hpp"

#include <gtest/gtest.h>
#include <limits>

namespace sorvik {
namespace {

TEST(DurationFormatting, MinutesAndSecondsWithoutHoursZeroUnitsOrFractions) {
    const IcuDefaults defaults("en_US", "UTC");
    struct Case {
        double seconds;
        std::string expected;
    };
    const Case cases[] = {
        {0, "less than a second"},
        {0.9, "less than a second"},
        {1, "1 sec"},
        {59.99, "59 sec"},
        {60, "1 min"},
        {75, "1 min, 15 sec"},
        {3700, "61 min, 40 sec"},
        {-5, "less than a second"},
        {std::numeric_limits<double>::quiet_NaN(), "less than a second"},
        {std::numeric_limits<double>::infinity(), "52,560,000 min"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DurationFormatting::minutesAndSeconds(c.seconds), c.expected) << c.seconds;
}

TEST(DurationFormatting, UnitsFollowTheLocale) {
    const IcuDefaults defaults("de_DE", "UTC");
    EXPECT_EQ(DurationFormatting::minutesAndSeconds(75), "1 Min., 15 Sek.");
}

} // namespace
} // namespace sorvik
