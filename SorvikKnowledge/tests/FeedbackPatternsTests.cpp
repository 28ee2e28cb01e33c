/*
 * Checks how feedback is tied to places through generic patterns. pattern() keeps known creators
 * and replaces parts that contain the user's names, while find() looks up a place under its
 * current pattern and under the earlier forms of it. The sample home and account are shared by
 * both tests.
 */
#include "SorvikKnowledge/FeedbackPatterns.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

const std::string home = "/home/jsmith";
const AccountNames account{"jsmith", "John Smith"};

ClassificationFeedback recorded(std::string pattern, FeedbackVerdict verdict, double at = 100) {
    ClassificationFeedback feedback;
    feedback.id = Uuid::random();
    feedback.createdAt = Date{at};
    feedback.genericPattern = std::move(pattern);
    feedback.verdict = verdict;
    return feedback;
}

TEST(FeedbackPatterns, AreMadeAsTheCommunitySearchsKeepingTheCreatorsAndLeavingTheUserOut) {
    // The creator must be passed in for its folder to keep its name. The user's name is found
    // inside a longer part too, and then the whole part is replaced: "notes.jsmith" leaves neither
    // "notes" nor an extension.
    const FeedbackPatterns patterns(home, {"Zorbitool"}, account);
    EXPECT_EQ(patterns.pattern(home + "/.config/jsmith-work/cache"), "~/.config/<name>/cache");
    EXPECT_EQ(patterns.pattern(home + "/.cache/tool/Zorbitool"), "~/.cache/tool/Zorbitool");
    EXPECT_EQ(patterns.pattern(home + "/Documents/notes.jsmith"), "~/Documents/<name>");
}

// Feedback recorded under a pattern made before the user's names were left out, or before the
// creators were kept, still finds its place; where two patterns hold feedback, the current one's
// is taken.
TEST(FeedbackPatterns, FindFeedbackRecordedUnderEveryEarlierPattern) {
    const FeedbackPatterns patterns(home, {"Zorbitool"}, account);
    const auto named = home + "/.config/jsmith-work/Zorbitool";
    const struct {
        const char* name;
        std::vector<ClassificationFeedback> stored;
        std::optional<FeedbackVerdict> found;
    } cases[] = {
        {"current",
         {recorded("~/.config/<name>/Zorbitool", FeedbackVerdict::inaccurate)},
         FeedbackVerdict::inaccurate},
        {"with the names",
         {recorded("~/.config/jsmith-work/Zorbitool", FeedbackVerdict::inaccurate)},
         FeedbackVerdict::inaccurate},
        {"with the names, without the creators",
         {recorded("~/.config/jsmith-work/<name>", FeedbackVerdict::inaccurate)},
         FeedbackVerdict::inaccurate},
        {"the current one first",
         {recorded("~/.config/jsmith-work/<name>", FeedbackVerdict::inaccurate, 200),
          recorded("~/.config/<name>/Zorbitool", FeedbackVerdict::accurate, 100)},
         FeedbackVerdict::accurate},
        {"another place's", {recorded("~/.config/<name>/cache", FeedbackVerdict::inaccurate)}, std::nullopt},
        {"none", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = patterns.find(FeedbackSnapshot(c.stored), named);
        EXPECT_EQ(found ? std::optional(found->verdict) : std::nullopt, c.found);
    }
}

} // namespace
} // namespace sorvik
