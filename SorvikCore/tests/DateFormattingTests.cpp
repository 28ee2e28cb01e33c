#include "SorvikCore/DateFormatting.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <unicode/locid.h>
#include <unicode/timezone.h>

namespace sorvik {
namespace {

// Sets ICU's default locale and time zone for one test and puts the previous ones back.
class IcuDefaults {
public:
    IcuDefaults(const char* locale, const char* zone)
        : locale_(icu::Locale::getDefault()), zone_(icu::TimeZone::createDefault()) {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(locale), status);
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(zone));
    }
    ~IcuDefaults() {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(locale_, status);
        icu::TimeZone::adoptDefault(zone_.release());
    }
    IcuDefaults(const IcuDefaults&) = delete;
    IcuDefaults& operator=(const IcuDefaults&) = delete;

private:
    icu::Locale locale_;
    std::unique_ptr<icu::TimeZone> zone_;
};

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
        EXPECT_EQ(DateFormatting::abbreviated(date), "Jan 6, 2024");
    }
}

} // namespace
} // namespace sorvik
