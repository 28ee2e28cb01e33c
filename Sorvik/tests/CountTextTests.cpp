#include "Sorvik/Components/CountText.hpp"
#include "Sorvik/Components/DisplayFormat.hpp"
#include "SorvikTestSupport/IcuDefaults.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

struct CountText : ::testing::Test {
    IcuDefaults icu{"en_US", "UTC"};
};

TEST_F(CountText, OneIsSingularEveryOtherCountPluralAndGrouped) {
    struct Case {
        QString (*text)(std::int64_t);
        std::int64_t count;
        QString expected;
    };
    const Case cases[] = {
        {copyCountText, 0, "0 copies"},
        {copyCountText, 1, "1 copy"},
        {copyCountText, 2, "2 copies"},
        {copyCountText, 1234, "1,234 copies"},
        {fileCountText, 1, "1 file"},
        {fileCountText, 1000000, "1,000,000 files"},
        {itemCountText, 1, "1 item"},
        {itemCountText, -3, "-3 items"},
        {unreadableItemsText, 1, "1 item could not be read"},
        {unreadableItemsText, 4321, "4,321 items could not be read"},
        {independentSourcesText, 1, "1 independent sources"},
        {independentSourcesText, 3, "3 independent sources"},
        // A plain integer here, never grouped.
        {independentSourcesText, 1234, "1234 independent sources"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text(c.count), c.expected) << c.count;
}

// A count in words and a count alone take one form, the figures' own, whatever the locale: the C
// locale of a plain environment groups too.
TEST_F(CountText, TheNumberTakesTheFiguresFormForTheCurrentLocale) {
    struct Case {
        const char* locale;
        QString files;
    };
    const Case cases[] = {
        {"en_US", "91,614 files"}, {"de_DE", "91.614 files"}, {"en_US_POSIX", "91,614 files"}};
    for (const auto& c : cases) {
        const IcuDefaults locale(c.locale, "UTC");
        EXPECT_EQ(fileCountText(91614), c.files) << c.locale;
        EXPECT_EQ(fileCountText(91614), DisplayFormat::count(91614) + " files") << c.locale;
    }
}

} // namespace
} // namespace sorvik
