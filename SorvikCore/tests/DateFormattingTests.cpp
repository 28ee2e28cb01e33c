/*
 * Checks date formatting against ICU's default locale and time zone. The formatter is given just a
 * date, so an IcuDefaults object has to set both before the call.
 */
#include "SorvikCore/DateFormatting.hpp"
#include "SorvikTestSupport/IcuDefaults.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

TEST(DateFormatting, MediumDateOfTheLocaleWithoutTime) {
    const auto date = Date::fromUnixSeconds(1704456000); // 2024-01-05 12:00 UTC
    {
        const IcuDefaults defaults("en_US", "UTC");
        EXPECT_EQ(DateFormatting::abbreviated(date), "Jan 5, 2024");
    }
    {
        const IcuDefaults defaults("de_DE", "UTC");
        EXPECT_EQ(DateFormatting::abbreviated(date), "05.01.2024");
    }
    {
        // The local day, not the UTC one.
        const IcuDefaults defaults("en_US", "Pacific/Kiritimati");
        // Kiritimati is 14 hours ahead of UTC, so noon UTC on the 5th is 02:00 on the 6th there.
        EXPECT_EQ(DateFormatting::abbreviated(date), "Jan 6, 2024");
    }
}

TEST(DateFormatting, WithTimeAddsTheLocalesShortTime) {
    const auto date = Date::fromUnixSeconds(1704456000); // 2024-01-05 12:00 UTC
    struct Case {
        const char* locale;
        const char* zone;
        std::string expected;
    };
    const Case cases[] = {
        // The locale puts a narrow no-break space before the day period.
        {"en_US", "UTC", "Jan 5, 2024, 12:00\u202fPM"},
        {"de_DE", "UTC", "05.01.2024, 12:00"},
        {"en_US", "Pacific/Kiritimati", "Jan 6, 2024, 2:00\u202fAM"},
    };
    for (const auto& c : cases) {
        // Has to be a named variable: a temporary would be destroyed before the next statement
        // formats the date.
        const IcuDefaults defaults(c.locale, c.zone);
        EXPECT_EQ(DateFormatting::abbreviatedWithTime(date), c.expected) << c.locale << " " << c.zone;
    }
}

} // namespace
} // namespace sorvik
