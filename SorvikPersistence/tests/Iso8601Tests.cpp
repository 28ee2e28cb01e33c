#include "SorvikPersistence/Iso8601.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

// 2025-01-31T08:00:00Z
constexpr double januaryMorning = 1738310400;

TEST(Iso8601, FormatsUtcWithoutFractions) {
    EXPECT_EQ(Iso8601::format(Date::fromUnixSeconds(januaryMorning)), "2025-01-31T08:00:00Z");
    EXPECT_EQ(Iso8601::format(Date::fromUnixSeconds(januaryMorning + 0.999)), "2025-01-31T08:00:00Z");
    EXPECT_EQ(Iso8601::format(Date{0}), "2001-01-01T00:00:00Z");
    EXPECT_EQ(Iso8601::format(Date{-0.5}), "2000-12-31T23:59:59Z") << "towards the past";
}

TEST(Iso8601, ParsesUtcOffsetsAndFractions) {
    const std::pair<const char*, double> cases[] = {
        {"2025-01-31T08:00:00Z", januaryMorning},      {"2025-01-31T10:00:00+02:00", januaryMorning},
        {"2025-01-31T05:30:00-02:30", januaryMorning}, {"2025-01-31T08:00:00.25Z", januaryMorning + 0.25},
        {"2024-02-29T00:00:00Z", 1709164800},
    };
    for (const auto& [text, unix] : cases)
        EXPECT_EQ(Iso8601::parse(text), Date::fromUnixSeconds(unix)) << text;
}

TEST(Iso8601, RefusesOtherForms) {
    for (const auto* text :
         {"", "2025-01-31", "2025-01-31T08:00:00", "2025-01-31 08:00:00Z", "2025-1-31T08:00:00Z",
          "2025-13-01T00:00:00Z", "2025-02-29T00:00:00Z", "2025-01-31T24:00:00Z", "2025-01-31T08:60:00Z",
          "2025-01-31T08:00:00.Z", "2025-01-31T08:00:00+0200", "2025-01-31T08:00:00Zjunk", "760000000"})
        EXPECT_EQ(Iso8601::parse(text), std::nullopt) << text;
}

} // namespace
} // namespace sorvik
