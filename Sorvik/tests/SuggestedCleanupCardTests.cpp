/*
 * Checks what a SuggestedCleanupCard builds from a SuggestionsSummary and two callbacks. The
 * summary's computing flag decides between a lone progress note and the full set of tiles and
 * buttons; the accessors of the parts not built return null. The callbacks are tied to the buttons
 * in the order they are passed, the review first and the explorer second.
 */
#include "Sorvik/Scan/SuggestedCleanupCard.hpp"
#include "SorvikTestSupport/IcuDefaults.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

TEST(SuggestedCleanupCard, WhileComputingOnlyTheTitleAndAProgressNote) {
    int actions = 0;
    // The figures are deliberately not zero: the computing flag alone has to keep the tiles and
    // buttons away.
    SuggestedCleanupCard card(
        {true, 5'000'000, 1'000'000, 3}, [&] { ++actions; }, [&] { ++actions; });
    ASSERT_NE(card.analyzingText(), nullptr);
    EXPECT_EQ(card.analyzingText()->text(), "Analyzing…");
    EXPECT_EQ(card.reclaimableTile(), nullptr);
    EXPECT_EQ(card.reviewTile(), nullptr);
    EXPECT_EQ(card.reviewButton(), nullptr);
    EXPECT_EQ(card.explorerButton(), nullptr);
}

TEST(SuggestedCleanupCard, ShowsWhatCouldBeReclaimedAndWhatNeedsReview) {
    const IcuDefaults icu("en_US", "UTC");
    struct Case {
        SuggestionsSummary summary;
        QString reclaimable;
        QString regenerable;
        QString review;
    };
    // The summary's fields are the computing flag, the reclaimable bytes, the regenerable bytes
    // and the number of items to review. The cases cover zero, the singular "byte" and a count
    // that needs grouping.
    const Case cases[] = {
        {{false, 0, 0, 0}, "0 bytes", "0 bytes is regenerable data", "0"},
        {{false, 12'340'000'000, 2'500'000, 1}, "12.34 GB", "2.5 MB is regenerable data", "1"},
        {{false, 1, 1, 12'345}, "1 byte", "1 byte is regenerable data", "12,345"},
    };
    for (const auto& c : cases) {
        SuggestedCleanupCard card(
            c.summary, [] {}, [] {});
        EXPECT_EQ(card.analyzingText(), nullptr);
        ASSERT_NE(card.reclaimableTile(), nullptr);
        EXPECT_EQ(card.reclaimableTile()->objectName(), "suggestedReclaimable");
        EXPECT_EQ(card.reclaimableTile()->value(), c.reclaimable);
        EXPECT_EQ(card.reclaimableTile()->accessibleName(), "Up to, " + c.reclaimable + ", " + c.regenerable);
        ASSERT_NE(card.reviewTile(), nullptr);
        // The same word for every count.
        EXPECT_EQ(card.reviewTile()->accessibleName(), "Need your review, " + c.review + ", items");
    }
}

TEST(SuggestedCleanupCard, TheButtonsLeadToTheSuggestionsAndTheExplorer) {
    int review = 0;
    int explorer = 0;
    // An empty summary does not count as computing, so the buttons exist. Separate counters show
    // that a click reaches its own callback and not the other one.
    SuggestedCleanupCard card(
        {}, [&] { ++review; }, [&] { ++explorer; });
    ASSERT_NE(card.reviewButton(), nullptr);
    EXPECT_EQ(card.reviewButton()->objectName(), "reviewSuggestionsButton");
    EXPECT_EQ(card.reviewButton()->text(), "Review Suggestions");
    card.reviewButton()->click();
    EXPECT_EQ(review, 1);
    EXPECT_EQ(explorer, 0);
    ASSERT_NE(card.explorerButton(), nullptr);
    EXPECT_EQ(card.explorerButton()->text(), "Open Explorer");
    card.explorerButton()->click();
    EXPECT_EQ(explorer, 1);
}

} // namespace
} // namespace sorvik
