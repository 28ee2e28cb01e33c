/*
 * Checks the texts shown to users, from table lookup, placeholder filling and plural forms to ages
 * and byte sizes, and lastly how optional dates are stored as plain seconds. L10n calls pass a key
 * together with default text: the table's text is used if it exists and fits the arguments,
 * otherwise the caller's default. Tests that depend on the locale set it through an IcuDefaults
 * object.
 */
#include "SorvikCore/AgeFormatting.hpp"
#include "SorvikCore/ByteFormatting.hpp"
#include "SorvikCore/L10n.hpp"
#include "SorvikTestSupport/IcuDefaults.hpp"

#include <cmath>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

TEST(L10n, TableTextWinsOverTheDefault) {
    EXPECT_EQ(L10n::string("age.oneDay", "one day (default)"), "1 day");
}

TEST(L10n, MissingKeyGivesTheDefaultUnchanged) {
    // A plain lookup fills nothing in, so placeholders come back as they are.
    EXPECT_EQ(L10n::string("no.such.key", "Default with %@ and %ld"), "Default with %@ and %ld");
}

TEST(L10n, FormatFillsTheTableText) {
    EXPECT_EQ(L10n::format("age.days", "%ld days!", {std::int64_t{12}}), "12 days");
}

TEST(L10n, TableFormatThatDoesNotMatchTheArgumentsGivesTheDefault) {
    // The table says "%ld days"; a text argument matches only the caller's default.
    EXPECT_EQ(L10n::format("age.days", "%@ days", {std::string("some")}), "some days");
}

TEST(L10n, FillChecksPlaceholdersAgainstArguments) {
    // An empty expected value means that the format and the arguments do not fit together.
    struct Case {
        const char* format;
        std::vector<FormatArgument> arguments;
        std::optional<std::string> expected;
    };
    // Placeholders and arguments must agree in number and type: %@ takes text, %ld and %lld take a
    // whole number, and %% prints a percent sign without using an argument. Other specifiers are
    // refused, even %d, which printf would accept. The last row shows that inserted text is not
    // searched for placeholders again.
    const std::vector<Case> cases{
        {"%@ has %ld items", {std::string("Docs"), std::int64_t{3}}, "Docs has 3 items"},
        {"100%% done", {}, "100% done"},
        {"%ld", {std::int64_t{-42}}, "-42"},
        {"%lld items moved. %lld failed.", {std::int64_t{5}, std::int64_t{0}}, "5 items moved. 0 failed."},
        {"%lld", {std::string("x")}, std::nullopt},
        {"%llx", {std::int64_t{1}}, std::nullopt},
        {"%@", {std::int64_t{1}}, std::nullopt},
        {"%ld", {std::string("x")}, std::nullopt},
        {"%@ %@", {std::string("x")}, std::nullopt},
        {"%@", {std::string("x"), std::string("y")}, std::nullopt},
        {"%s", {std::string("x")}, std::nullopt},
        {"%d", {std::int64_t{1}}, std::nullopt},
        {"trailing %", {}, std::nullopt},
        {"%@", {std::string("%ld stays as text")}, "%ld stays as text"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(L10n::fill(c.format, c.arguments), c.expected) << c.format;
}

TEST(L10n, PluralTakesTheTableFormOfTheCountsCategory) {
    struct Case {
        std::int64_t count;
        std::string copies, review;
    };
    const std::vector<Case> cases{
        {0, "0 copies", "I reviewed these 0 items and want to move them to the Trash."},
        {1, "1 copy", "I reviewed this item and want to move it to the Trash."},
        {2, "2 copies", "I reviewed these 2 items and want to move them to the Trash."},
        {1'234'567, "1234567 copies", "I reviewed these 1234567 items and want to move them to the Trash."},
    };
    // The call's defaults differ from the table, so each result shows which one was taken.
    for (const auto& c : cases) {
        // The count only chooses the form; the arguments fill it. This key's forms use %@, so the
        // count is passed a second time as text.
        EXPECT_EQ(L10n::plural("%@ copies", c.count, "%@ copy?", "%@ copies?", {std::to_string(c.count)}),
                  c.copies)
            << c.count;
        // Here the form for one has no placeholder at all, so the count passed as an argument goes
        // unused. Large counts appear without grouping marks.
        EXPECT_EQ(L10n::plural("I reviewed these %lld items and want to move them to the Trash.", c.count,
                               "one?", "other %lld?", {c.count}),
                  c.review)
            << c.count;
    }
}

TEST(L10n, PluralWithoutTableFormsFollowsEnglishWhateverTheLocale) {
    // A French locale, whose "one" takes in 0, must not change English texts.
    const IcuDefaults icu{"fr_FR", "UTC"};
    struct Case {
        std::int64_t count;
        std::string days, moved;
    };
    // With French rules the first row would read "0 day left".
    const std::vector<Case> cases{
        {0, "0 days left", "0 items moved"},
        {1, "1 day left", "One item moved"},
        {2, "2 days left", "2 items moved"},
        {1'000'000, "1000000 days left", "1000000 items moved"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(L10n::plural("no.such.key", c.count, "%ld day left", "%ld days left", {c.count}), c.days)
            << c.count;
        EXPECT_EQ(L10n::plural("no.such.key", c.count, "One item moved", "%ld items moved", {c.count}),
                  c.moved)
            << c.count;
    }
}

TEST(L10n, PluralFormThatDoesNotMatchTheArgumentsGivesTheEnglishDefault) {
    // The table's forms take a text; a whole number matches only the caller's defaults.
    EXPECT_EQ(L10n::plural("%@ copies", 1, "%ld copy!", "%ld copies!", {std::int64_t{1}}), "1 copy!");
    EXPECT_EQ(L10n::plural("%@ copies", 3, "%ld copy!", "%ld copies!", {std::int64_t{3}}), "3 copies!");
    // Leaving out the count is allowed; leaving out another argument is not.
    EXPECT_EQ(
        L10n::plural("no.such.key", 1, "One of %@", "%ld of %@", {std::int64_t{1}, std::string("Docs")}),
        "One of Docs");
    // The extra text has no placeholder in either form, so nothing can be filled in and the chosen
    // default comes back with its %ld still in place.
    EXPECT_EQ(L10n::plural("no.such.key", 1, "%ld item", "%ld items", {std::int64_t{1}, std::string("x")}),
              "%ld item");
}

TEST(AgeFormatting, DescribesEachBandAtItsBounds) {
    const Date now{800'000'000};
    const auto ago = [&](double seconds) { return Date{now.secondsSinceReference - seconds}; };
    const double hour = 3600, day = 86400;
    struct Case {
        double seconds;
        const char* expected;
    };
    // Ages are in days below 60 days, in months of 30 days below 730, and in years of 365 days
    // from there, with the remainder dropped each time. So 89 days give 2 months, 729 give 24
    // months, and 1094 are still 2 years. A future date reads as less than a day.
    const std::vector<Case> cases{
        {23 * hour + 59 * 60, "less than a day"},
        {24 * hour, "1 day"},
        {47 * hour, "1 day"},
        {48 * hour, "2 days"},
        {-36 * hour, "less than a day"},
        {59 * day, "59 days"},
        {60 * day, "2 months"},
        {89 * day, "2 months"},
        {729 * day, "24 months"},
        {730 * day, "2 years"},
        {1094 * day, "2 years"},
        {1095 * day, "3 years"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AgeFormatting::describe(ago(c.seconds), now), c.expected) << c.seconds;
}

TEST(AgeFormatting, WholeDaysIsNeverNegative) {
    const Date now{1000};
    EXPECT_EQ(AgeFormatting::wholeDays(now.adding(3 * 86400), now), 0);
    EXPECT_EQ(AgeFormatting::wholeDays(now.adding(-2.5 * 86400), now), 2);
    // Extreme ages stop at a fixed cap, well inside the integer's range, and a date that is not a
    // number counts as 0 days.
    EXPECT_EQ(AgeFormatting::wholeDays(Date{-1e300}, now), 1'000'000'000'000'000);
    EXPECT_EQ(AgeFormatting::wholeDays(Date{std::nan("")}, now), 0);
    EXPECT_EQ(AgeFormatting::describe(Date{1e300}, now), "less than a day");
}

TEST(ByteFormatting, UsesDecimalUnitsAndWordsZero) {
    struct Case {
        std::int64_t bytes;
        const char* expected;
    };
    // Units step by 1000, and larger units show more decimals: 1499 bytes become 1 KB, while the
    // gigabyte row keeps two places. Rounding can carry into the next unit, as 999,999 bytes would
    // round to 1000 KB and so show as 1 MB. Trailing zeros are dropped and a minus sign is kept.
    const std::vector<Case> cases{
        {0, "0 bytes"},
        {1, "1 byte"},
        {999, "999 bytes"},
        {1000, "1 KB"},
        {1499, "1 KB"},
        {999'999, "1 MB"},
        {1'500'000, "1.5 MB"},
        {2'000'000, "2 MB"},
        {1'234'567'890, "1.23 GB"},
        {5'000'000'000'000, "5 TB"},
        {-2000, "-2 KB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ByteFormatting::format(c.bytes), c.expected) << c.bytes;
}

// The formatters are kept from one call to the next, so a change of locale must still show.
TEST(ByteFormatting, FollowsAChangeOfTheDefaultLocale) {
    {
        const IcuDefaults defaults("en_US", "UTC");
        EXPECT_EQ(ByteFormatting::format(1'500'000), "1.5 MB");
    }
    {
        // The German texts differ in the decimal comma, which makes a formatter left over from the
        // English block visible.
        const IcuDefaults defaults("de_DE", "UTC");
        EXPECT_EQ(ByteFormatting::format(1'500'000), "1,5 MB");
        EXPECT_EQ(ByteFormatting::format(1'234'567'890), "1,23 GB");
    }
    // Switching back checks the other direction as well, with a number formatted only in German so
    // far.
    const IcuDefaults defaults("en_US", "UTC");
    EXPECT_EQ(ByteFormatting::format(1'234'567'890), "1.23 GB");
}

TEST(StoredSeconds, ZeroIsNoDateAndEveryOtherDateRoundTrips) {
    // Zero is reserved for "no date", so the reference moment itself cannot be stored as a date.
    // The loop therefore uses values on both sides of zero, some very close to it, and expects
    // them back exactly.
    EXPECT_FALSE(dateFromStoredSeconds(0).has_value());
    for (const double seconds : {-1.5e9, -0.25, 1e-6, 7.75e8})
        EXPECT_EQ(dateFromStoredSeconds(storedSeconds(Date{seconds})), Date{seconds});
    EXPECT_EQ(storedSeconds(std::optional<Date>{}), 0);
}

} // namespace
} // namespace sorvik
