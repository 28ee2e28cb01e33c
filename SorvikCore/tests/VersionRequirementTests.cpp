/*
 * Pins how version texts become lists of numbers and how these are compared and matched.
 * parseComponents reduces a text to four numbers at most, compare orders two lists, and the
 * matching functions test a version against one pattern, such as 14+ or 12-14, or against a list
 * of them.
 */
#include "SorvikCore/VersionRequirement.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

using Components = std::vector<std::int64_t>;

TEST(VersionRequirement, ParsesComponents) {
    // Empty parts are dropped first, then the text is cut to four parts, and parts without a
    // usable number go last. So "1.beta.2.x.5" is cut to 1, beta, 2, x and gives 1 and 2, without
    // the 5. Letters inside a part are skipped, which turns (19H2) into 192, and a number too
    // large for 64 bits is dropped, not clamped.
    const struct {
        const char* text;
        Components expected;
    } cases[] = {
        {"14.2.1", {14, 2, 1}},
        {"1.2.3.4.5", {1, 2, 3, 4}},
        {"10.15.7 (19H2)", {10, 15, 7, 192}},
        {"14 beta 3", {14, 3}},
        {"1.beta.2.x.5", {1, 2}},
        {"14rc2", {142}},
        {"", {}},
        {"..14..2", {14, 2}},
        {"beta", {}},
        {"9223372036854775807", {9223372036854775807}},
        {"9223372036854775808.1", {1}},
        {"\xD9\xA1\xD9\xA4.2", {2}}, // Arabic-Indic digits are numbers but not decimal text
        {"\xC2\xBD"
         "1.3",
         {3}}, // so is a vulgar fraction
    };
    for (const auto& c : cases)
        EXPECT_EQ(VersionRequirement::parseComponents(c.text), c.expected) << c.text;
}

TEST(VersionRequirement, ComparesWithMissingComponentsAsZero) {
    const struct {
        Components a, b;
        int expected;
    } cases[] = {
        {{14}, {14, 0}, 0}, {{13, 9}, {14}, -1}, {{14, 0, 1}, {14}, 1},
        {{}, {}, 0},        {{}, {0, 0}, 0},     {{1}, {}, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VersionRequirement::compare(c.a, c.b), c.expected);
        // Swapping the arguments must flip the sign, which tests the zero padding on both sides.
        EXPECT_EQ(VersionRequirement::compare(c.b, c.a), -c.expected);
    }
}

TEST(VersionRequirement, MatchesPatterns) {
    // A plain pattern matches leading components, not text: 14 accepts 14.3 but not 140, and 14.3
    // does not accept 14. The upper end of a range covers its later components too, so 14.7.1 lies
    // within 12-14 while 15 does not. A version without numbers matches just the wildcard or a
    // blank pattern.
    const struct {
        const char* version;
        const char* pattern;
        bool expected;
    } cases[] = {
        {"", "   ", true},
        {"", "*", true},
        {"14", " \t* ", true},
        {"14", "**", false},
        {"beta", "14", false},
        {"beta", "+", false},
        {"beta", "*", true},
        {"14", "14+", true},
        {"14.0.1", "14+", true},
        {"15", "14+", true},
        {"13.6", "14+", false},
        {"1", "+", true},
        {"12", "12-14", true},
        {"13.5", "12-14", true},
        {"14", "12-14", true},
        {"14.7.1", "12-14", true},
        {"11.9", "12-14", false},
        {"15", "12-14", false},
        {"14.7.1", "12 - 14", true},
        {"15", "12 - 14", false},
        {"13", "12-", false},
        {"13", "x-14", false},
        {"14.2", "-14", true},
        {"14", "14", true},
        {"14.3", "14", true},
        {"1.4", "14", false},
        {"140", "14", false},
        {"14.3.1", "14.3", true},
        {"14", "14.3", false},
        {"14", "*\n", false}, // a line break is not trimmed, so this is no wildcard
    };
    for (const auto& c : cases)
        EXPECT_EQ(VersionRequirement::versionMatchesPattern(c.version, c.pattern), c.expected)
            << "version '" << c.version << "' pattern '" << c.pattern << "'";
}

TEST(VersionRequirement, MatchesListsOfPatterns) {
    const std::vector<std::string> none;
    const std::vector<std::string> some{"12", "14+"};
    // An empty list demands nothing, so even an unknown version matches.
    EXPECT_EQ(VersionRequirement::versionListMatches(std::nullopt, none), true);
    EXPECT_EQ(VersionRequirement::versionListMatches("", none), true);
    // With patterns present, a missing or empty version gives nullopt: undecided, and distinct
    // from the false of a real mismatch.
    EXPECT_EQ(VersionRequirement::versionListMatches(std::nullopt, some), std::nullopt);
    EXPECT_EQ(VersionRequirement::versionListMatches("", some), std::nullopt);
    EXPECT_EQ(VersionRequirement::versionListMatches("15.1", some), true);
    EXPECT_EQ(VersionRequirement::versionListMatches("12.4", some), true);
    EXPECT_EQ(VersionRequirement::versionListMatches("13", some), false);
}

} // namespace
} // namespace sorvik
