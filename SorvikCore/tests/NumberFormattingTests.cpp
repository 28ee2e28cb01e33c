/*
 * Checks that whole numbers are written with the digit grouping of the current ICU default locale,
 * including zero, negative values and the largest 64-bit value.
 */
#include "SorvikCore/NumberFormatting.hpp"
#include "SorvikTestSupport/IcuDefaults.hpp"

#include <gtest/gtest.h>
#include <limits>

namespace sorvik {
namespace {

TEST(NumberFormatting, GroupedForTheLocale) {
    struct Case {
        const char* locale;
        std::int64_t value;
        std::string expected;
    };
    const Case cases[] = {
        {"en_US", 0, "0"},
        {"en_US", 999, "999"},
        {"en_US", 1234567, "1,234,567"},
        {"en_US", -4321, "-4,321"},
        {"en_US", std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
        {"de_DE", 1234567, "1.234.567"},
        // The C locale, as ICU reads it from LANG=C.UTF-8.
        {"en_US_POSIX", 91614, "91,614"},
        {"en_US_POSIX", 999, "999"},
    };
    for (const auto& c : cases) {
        // grouped takes no locale argument, so the default has to be set before the call; the
        // object is created anew for each row and lives until the row is done.
        const IcuDefaults defaults(c.locale, "UTC");
        EXPECT_EQ(NumberFormatting::grouped(c.value), c.expected) << c.locale << " " << c.value;
    }
}

} // namespace
} // namespace sorvik
