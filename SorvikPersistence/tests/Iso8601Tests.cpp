/*
 * Pins down the text form of dates: format writes whole seconds in UTC with a four-digit year,
 * parse also takes a fraction and an offset with a colon. Both answer with an empty optional for
 * what they cannot represent. The round trip ties them together: a text is read, written, read
 * again and compared with the first moment cut to its second.
 */
#include "SorvikPersistence/Iso8601.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace sorvik {
namespace {

// 2025-01-31T08:00:00Z
constexpr double januaryMorning = 1738310400;

TEST(Iso8601, FormatsUtcWithoutFractions) {
    EXPECT_EQ(Iso8601::format(Date::fromUnixSeconds(januaryMorning)), "2025-01-31T08:00:00Z");
    EXPECT_EQ(Iso8601::format(Date::fromUnixSeconds(januaryMorning + 0.999)), "2025-01-31T08:00:00Z");
    // A bare Date counts its seconds from the start of 2001, not of 1970.
    EXPECT_EQ(Iso8601::format(Date{0}), "2001-01-01T00:00:00Z");
    // Cutting towards zero would turn -0.5 into 0 and give the first second of 2001.
    EXPECT_EQ(Iso8601::format(Date{-0.5}), "2000-12-31T23:59:59Z") << "towards the past";
}

// Every date read is written in the same form and read again to the same moment, also with fewer
// than four significant digits of year.
TEST(Iso8601, DatesReadAreWrittenAndReadBack) {
    // The second text is the first in UTC: 22:00 at -01:59 becomes 23:59, and 01:30 at +01:30
    // becomes midnight, the earliest moment of year 0.
    const std::pair<const char*, const char*> cases[] = {
        {"0999-01-01T00:00:00Z", "0999-01-01T00:00:00Z"},
        {"0001-01-01T00:00:00Z", "0001-01-01T00:00:00Z"},
        {"0000-01-01T00:00:00Z", "0000-01-01T00:00:00Z"},
        {"0000-01-01T01:30:00+01:30", "0000-01-01T00:00:00Z"},
        {"0099-12-31T23:59:59Z", "0099-12-31T23:59:59Z"},
        {"9999-12-31T23:59:59Z", "9999-12-31T23:59:59Z"},
        {"9999-12-31T23:59:59.75Z", "9999-12-31T23:59:59Z"},
        {"9999-12-31T22:00:00-01:59", "9999-12-31T23:59:00Z"},
        {"0000-02-29T12:00:00Z", "0000-02-29T12:00:00Z"},
        {"0004-02-29T00:00:00Z", "0004-02-29T00:00:00Z"},
        {"0400-02-29T23:59:59Z", "0400-02-29T23:59:59Z"},
        {"2000-02-29T00:00:00Z", "2000-02-29T00:00:00Z"},
        {"9996-02-29T00:00:00Z", "9996-02-29T00:00:00Z"},
        {"2024-03-01T00:30:00+01:00", "2024-02-29T23:30:00Z"},
    };
    for (const auto& [text, written] : cases) {
        const auto date = Iso8601::parse(text);
        ASSERT_TRUE(date.has_value()) << text;
        const auto formatted = Iso8601::format(*date);
        EXPECT_EQ(formatted, written) << text;
        // The check above does not stop the test, so value_or avoids reading an empty optional
        // here.
        EXPECT_EQ(Iso8601::parse(formatted.value_or("")),
                  Date::fromUnixSeconds(std::floor(date->unixSeconds())))
            << text;
    }
}

// What four digits of year cannot hold is neither read nor written.
TEST(Iso8601, MomentsOutsideFourDigitYearsAreRefused) {
    // The limit applies after conversion to UTC: 00:30 at +01:00 falls before year 0, 23:30 at
    // -01:00 in year 10000. Years 100 and 1900 divide by 100 but not by 400, so they have no 29
    // February.
    for (const auto* text :
         {"0000-01-01T00:30:00+01:00", "9999-12-31T23:30:00-01:00", "0100-02-29T00:00:00Z",
          "1900-02-29T00:00:00Z", "999-01-01T00:00:00Z", "10000-01-01T00:00:00Z", "-001-01-01T00:00:00Z"})
        EXPECT_EQ(Iso8601::parse(text), std::nullopt) << text;
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // The first two values lie just outside the range, half a second before year 0 and at the
    // first moment of year 10000.
    for (const double unix : {-62167219200.5, 253402300800.0, 1e300, -1e300, infinity, -infinity,
                              std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(Iso8601::format(Date::fromUnixSeconds(unix)), std::nullopt) << unix;
}

TEST(Iso8601, ParsesUtcOffsetsAndFractions) {
    const std::pair<const char*, double> cases[] = {
        {"2025-01-31T08:00:00Z", januaryMorning},      {"2025-01-31T10:00:00+02:00", januaryMorning},
        {"2025-01-31T05:30:00-02:30", januaryMorning}, {"2025-01-31T08:00:00.25Z", januaryMorning + 0.25},
        {"2024-02-29T00:00:00Z", 1709164800},
    };
    // Equality of doubles is exact here because a quarter of a second has an exact binary form.
    for (const auto& [text, unix] : cases)
        EXPECT_EQ(Iso8601::parse(text), Date::fromUnixSeconds(unix)) << text;
}

TEST(Iso8601, RefusesOtherForms) {
    // The right shape is not enough: 2025 has no 29 February, and hour 24 and minute 60 are
    // refused. A dot needs digits after it, and nothing may follow the zone.
    for (const auto* text :
         {"", "2025-01-31", "2025-01-31T08:00:00", "2025-01-31 08:00:00Z", "2025-1-31T08:00:00Z",
          "2025-13-01T00:00:00Z", "2025-02-29T00:00:00Z", "2025-01-31T24:00:00Z", "2025-01-31T08:60:00Z",
          "2025-01-31T08:00:00.Z", "2025-01-31T08:00:00+0200", "2025-01-31T08:00:00Zjunk", "760000000"})
        EXPECT_EQ(Iso8601::parse(text), std::nullopt) << text;
}

} // namespace
} // namespace sorvik
