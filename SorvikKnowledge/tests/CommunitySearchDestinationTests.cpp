/*
 * Pins the raw value, title and symbol name of each search destination, and that parsing a raw
 * value is exact: another letter case or an unlisted name gives none.
 */
#include "SorvikKnowledge/CommunitySearchDestination.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

using Destination = CommunitySearchDestination;

TEST(CommunitySearchDestination, NamesSymbolsAndTexts) {
    const struct {
        Destination destination;
        const char* text;
        const char* title;
        const char* symbol;
    } cases[] = {
        {Destination::web, "web", "Search the web", "globe"},
        {Destination::stackOverflow, "stackOverflow", "Search Stack Overflow",
         "chevron.left.forwardslash.chevron.right"},
        {Destination::appleDeveloper, "appleDeveloper", "Search Apple developer sites", "apple.logo"},
        {Destination::reddit, "reddit", "Search Reddit", "person.2"},
    };
    // Has to stop the test on a mismatch, because the loop uses one index for both lists: with
    // fewer destinations it would read past the end, with more the extra ones would go unchecked.
    ASSERT_EQ(communitySearchDestinationTable.allCases().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.text);
        // Pins the order too, so moving a destination within the table fails even when its texts
        // are right.
        EXPECT_EQ(communitySearchDestinationTable.allCases()[i], c.destination);
        EXPECT_EQ(rawValue(c.destination), c.text);
        EXPECT_EQ(communitySearchDestinationFromRawValue(c.text), c.destination);
        EXPECT_EQ(displayName(c.destination), c.title);
        EXPECT_EQ(symbolName(c.destination), c.symbol);
    }
    EXPECT_EQ(communitySearchDestinationFromRawValue("Web"), std::nullopt);
    EXPECT_EQ(communitySearchDestinationFromRawValue("github"), std::nullopt);
}

} // namespace
} // namespace sorvik
