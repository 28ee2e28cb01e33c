/*
 * Pins the Unicode behaviour of the text helpers: canonical equality and order, folding of case
 * and accents, grapheme counts, trimming, UTF-8 checks and percent decoding. Three shared strings,
 * two spellings of one word and one with invalid bytes, run through several tests, so the helpers
 * are seen treating the same input differently. Non-ASCII test data is written as byte escapes,
 * which fixes the exact UTF-8 sequence under test.
 */
#include "SorvikCore/Text.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

const std::string composed = "caf\xC3\xA9";    // café, é as one scalar
const std::string decomposed = "cafe\xCC\x81"; // café, e + combining acute
// The bytes 0xFF and 0xFE cannot occur in valid UTF-8, so both are errors on their own and not
// parts of a longer sequence.
const std::string invalid = "bad\xFF\xFEname";

TEST(Text, CanonicalEquivalence) {
    EXPECT_TRUE(text::canonicallyEqual(composed, decomposed));
    EXPECT_EQ(text::canonical(decomposed), composed);
    EXPECT_FALSE(text::canonicallyEqual("cafe", composed));
    // Neither spelling sorts before the other, which agrees with canonicallyEqual; a sorted
    // container using this order would treat the two as one key.
    EXPECT_FALSE(text::canonicalLess(composed, decomposed));
    EXPECT_FALSE(text::canonicalLess(decomposed, composed));
    EXPECT_TRUE(text::canonicalLess("B", "a")); // scalar order, not dictionary order
    EXPECT_EQ(text::canonical(invalid), invalid);
}

TEST(Text, CaseInsensitiveEqualityFoldsCaseButNotDiacritics) {
    struct Case {
        std::string a, b;
        bool equal;
    };
    // A hex escape takes in as many hex digits as follow it, so the literal for straße is split
    // before its "e". Invalid bytes are compared as they are: 0xFE and 0xFD differ, although
    // neither is valid text.
    const std::vector<Case> cases{
        {"Library", "LIBRARY", true},
        {"CAF\xC3\x89", decomposed, true}, // CAFÉ against café, decomposed
        {"stra\xC3\x9F"
         "e",
         "STRASSE", true}, // straße folds to strasse
        {"cafe", composed, false},
        {invalid, "BAD\xFF\xFENAME", true},
        {invalid, "bad\xFF\xFDname", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::equalsIgnoringCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

TEST(Text, ContainmentIgnoresCaseAndDiacritics) {
    EXPECT_TRUE(text::containsIgnoringCaseAndDiacritics("My CAF\xC3\x89 Photos", "cafe"));
    EXPECT_TRUE(text::containsIgnoringCaseAndDiacritics("my cafe photos", composed));
    // The needle is a capital É in one scalar, the text ends in e plus a combining accent; without
    // case and accents both come down to "e".
    EXPECT_TRUE(text::containsIgnoringCaseAndDiacritics(decomposed, "\xC3\x89"));
    EXPECT_FALSE(text::containsIgnoringCaseAndDiacritics("coffee", "cafe"));
    EXPECT_TRUE(text::containsIgnoringCaseAndDiacritics("anything", ""));
}

TEST(Text, CompatibilityFoldingFoldsFormsAndCaseButKeepsAccents) {
    const struct {
        const char* text;
        const char* folded;
    } cases[] = {
        {"ReadMe", "readme"},
        {"\xEF\xBC\xAA\xEF\xBD\x93\xEF\xBD\x8D\xEF\xBD\x89\xEF\xBD\x94\xEF\xBD\x88", "jsmith"}, // fullwidth
        {"\xEF\xAC\x81le", "file"},          // the ligature fi
        {"x\xC2\xB2", "x2"},                 // superscript two
        {"J\xC3\x9CRGEN", "j\xC3\xBCrgen"},  // JÜRGEN keeps its ü
        {"Mu\xCC\x88ller", "m\xC3\xBCller"}, // a decomposed ü composes
        {"STRA\xE1\xBA\x9E"
         "E",
         "strasse"},                                      // capital sharp s
        {"\xC4\xB0stanbul", "i\xCC\x87stanbul"},          // capital dotted I: i and its dot
        {"y\xC4\xB1ld\xC4\xB1z", "y\xC4\xB1ld\xC4\xB1z"}, // dotless i stays
        {"ann\xE2\x80\x8B"
         "smith",
         "annsmith"}, // zero-width space
        {"jean\xC2\xAD"
         "luc",
         "jeanluc"}, // soft hyphen
        {"bad\xFF\xFENAME", "bad\xFF\xFEname"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::compatibilityFolded(c.text), c.folded) << c.text;
}

TEST(Text, LowercasingIsLocaleIndependent) {
    EXPECT_EQ(text::lowercased("ARCHIVE.TAR.GZ"), "archive.tar.gz");
    EXPECT_EQ(text::lowercased("\xC3\x89T\xC3\x89"), "\xC3\xA9t\xC3\xA9"); // ÉTÉ
    EXPECT_EQ(text::lowercased("I"), "i");                                 // no Turkish dotless i
}

TEST(Text, GraphemeCounts) {
    EXPECT_EQ(text::graphemeCount(""), 0u);
    EXPECT_EQ(text::graphemeCount("abc"), 3u);
    // Five scalars in six bytes count as four, because the combining accent belongs to the e
    // before it.
    EXPECT_EQ(text::graphemeCount(decomposed), 4u);
    EXPECT_EQ(text::graphemeCount("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"), 1u); // thumbs up with skin tone
    // CR LF is a single grapheme cluster, so these four characters count as three.
    EXPECT_EQ(text::graphemeCount("a\r\nb"), 3u);
}

TEST(Text, TrimAndDisplay) {
    EXPECT_EQ(text::trimmed("  \t query \n"), "query");
    EXPECT_EQ(text::trimmed("\xE2\x80\x83"
                            "caf\xC3\xA9\xE2\x80\x83"),
              composed); // em spaces
    EXPECT_EQ(text::trimmed("   "), "");
    EXPECT_TRUE(text::isValidUtf8(composed));
    EXPECT_FALSE(text::isValidUtf8(invalid));
    // The two invalid bytes become two U+FFFD marks; they are not merged into one.
    EXPECT_EQ(text::displayable(invalid), "bad\xEF\xBF\xBD\xEF\xBF\xBDname");
}

TEST(Text, TrimmingSpacesKeepsLineBreaksAndStopsAtInvalidBytes) {
    // A line break also protects the spaces behind it: "\n x \n" comes back whole. An invalid byte
    // ends the trimming in the same way, so " \xFF x" loses just its first space.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {" \t1.2+\t ", "1.2+"}, {"\xE2\x80\x83x\xC2\xA0", "x"}, // an em space and a no-break space
        {"\n x \n", "\n x \n"}, {" \xFF x", "\xFF x"},          {"\t ", ""}, {"", ""},
    };
    for (const auto& [given, expected] : cases)
        EXPECT_EQ(text::trimmedSpaces(given), expected) << given;
}

TEST(Text, PercentDecodingDecodesEveryByteAndKeepsAnyOtherPercentSign) {
    // In "%G1%%41" the first two percent signs are not followed by two hex digits and stay, while
    // the third starts %41 and becomes A. The explicit length 3 keeps the NUL inside the expected
    // view, where a plain literal would end at it.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"M%C3%BCller", "M\xC3\xBCller"},
        {"%4d%4D", "MM"},
        {"%FF%00x", std::string_view("\xFF\0x", 3)}, // invalid UTF-8 and a NUL are bytes like any other
        {"100%", "100%"},
        {"%4", "%4"},
        {"%G1%%41", "%G1%A"},
        {"", ""},
    };
    for (const auto& [given, expected] : cases)
        EXPECT_EQ(text::percentDecoded(given), expected) << given;
}

} // namespace
} // namespace sorvik
