/*
 * Checks the conversion between dates and their ISO 8601 text in both directions. Reading accepts
 * a plain day or a full time with a zone, and refuses near misses instead of repairing them.
 * Writing gives UTC in whole seconds and keeps the year within four digits, so reading a written
 * text back loses only the fraction.
 */
#include "SorvikKnowledge/DateParsing.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

Date utc(double unixSeconds) {
    return Date::fromUnixSeconds(unixSeconds);
}

TEST(DateParsingTests, AcceptedFormsGiveTheirInstant) {
    const struct {
        const char* text;
        double unixSeconds;
    } cases[] = {
        {"2024-05-01", 1'714'521'600},
        {"2024-05-01T10:20:30Z", 1'714'558'830},
        {"2024-05-01T10:20:30.250+02:00", 1'714'551'630.25},
        {"2024-05-01T10:20:30-01:30", 1'714'564'230},
        {"2024-02-29", 1'709'164'800},
        {"1970-01-01T00:00:00Z", 0},
        {"1969-12-31T23:59:59Z", -1},
        {"2000-02-29T23:59:59.5Z", 951'868'799.5},
    };
    for (const auto& c : cases) {
        const auto date = DateParsing::date(c.text);
        ASSERT_TRUE(date) << c.text;
        EXPECT_DOUBLE_EQ(date->unixSeconds(), c.unixSeconds) << c.text;
    }
}

TEST(DateParsingTests, OtherTextsGiveNoDate) {
    for (const char* text : {"2024-05-01 10:20",
                             "01.05.2024",
                             "2024-13-01",
                             "2023-02-29",
                             "2024-04-31",
                             "2024-00-10",
                             "2024-5-01",
                             "2024-05-01T10:20:30",
                             "2024-05-01T24:00:00Z",
                             "2024-05-01T10:60:00Z",
                             "2024-05-01T10:20:60Z",
                             "2024-05-01T10:20:30.Z",
                             "2024-05-01T10:20Z",
                             "2024-05-01T10:20:30+0200",
                             "2024-05-01T10:20:30Zjunk",
                             " 2024-05-01",
                             "2024-05-01x",
                             "",
                             "yesterday",
                             "2024-05-01t10:20:30z"}) {
        EXPECT_FALSE(DateParsing::date(text)) << text;
    }
}

TEST(DateParsingTests, WritesUtcWithoutFraction) {
    EXPECT_EQ(DateParsing::string(utc(1'714'564'800)), "2024-05-01T12:00:00Z");
    EXPECT_EQ(DateParsing::string(utc(1'714'564'800.999)), "2024-05-01T12:00:00Z");
    // The fraction is dropped downwards, not towards zero: half a second before 1970 belongs to
    // the last second of 1969.
    EXPECT_EQ(DateParsing::string(utc(-0.5)), "1969-12-31T23:59:59Z");
    EXPECT_EQ(DateParsing::string(Date{}), "2001-01-01T00:00:00Z");
}

TEST(DateParsingTests, DayStringIsTheUtcCalendarDay) {
    EXPECT_EQ(DateParsing::dayString(utc(1'714'607'999)), "2024-05-01");
    EXPECT_EQ(DateParsing::dayString(utc(1'714'608'000)), "2024-05-02");
}

TEST(DateParsingTests, WrittenTextReadsBackAsTheWholeSecond) {
    // The negative value is a day in January 1940 and the largest is the last second of the year
    // 9999. Adding 0.75 must never carry into the next second, before 1970 as well as after.
    for (const double seconds : {0.0, 1'750'000'000.0, -86'400.0 * 365 * 30, 253'402'300'799.0}) {
        const auto date = utc(seconds + 0.75);
        EXPECT_EQ(DateParsing::date(DateParsing::string(date)), utc(seconds)) << seconds;
    }
}

TEST(DateParsingTests, DatesBeyondFourDigitYearsAreWrittenClamped) {
    EXPECT_EQ(DateParsing::string(utc(1e300)), "9999-12-31T23:59:59Z");
    EXPECT_EQ(DateParsing::string(utc(-1e300)), "0001-01-01T00:00:00Z");
}

} // namespace
} // namespace sorvik
