/*
 * Checks a list of user verdicts in which a pattern and rule together hold at most one recorded
 * verdict, the latest. Verdicts get random IDs, and the tests compare lists of those IDs to see
 * which records survived and in what order. Recording and removal are covered separately, because
 * a list given to the constructor is not reduced the way recorded verdicts are.
 */
#include "SorvikCore/InMemoryFeedbackRepository.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

ClassificationFeedback verdict(std::string pattern, std::string rule,
                               FeedbackVerdict judgement = FeedbackVerdict::accurate) {
    ClassificationFeedback feedback;
    feedback.id = Uuid::random();
    feedback.createdAt = Date{100};
    feedback.genericPattern = std::move(pattern);
    feedback.ruleIdentifier = std::move(rule);
    feedback.verdict = judgement;
    feedback.appVersion = "1.0";
    return feedback;
}

std::vector<Uuid> ids(const std::vector<ClassificationFeedback>& list) {
    std::vector<Uuid> out;
    for (const auto& feedback : list)
        out.push_back(feedback.id);
    return out;
}

TEST(InMemoryFeedbackRepository, RecordingReplacesTheVerdictOnTheSamePatternAndRule) {
    const auto a = verdict("~/Library/Caches/*", "r");
    const auto b = verdict("~/Downloads/*", "r");
    // Shares pattern and rule with the first verdict but has its own ID. Recording it drops the
    // old one and appends the new one at the end, so a, b becomes b, c.
    const auto c = verdict("~/Library/Caches/*", "r", FeedbackVerdict::inaccurate);
    const auto d = verdict("~/Library/Caches/*", "other");
    // The same pattern written decomposed is the same text.
    const auto e = verdict("~/Caf\xC3\xA9/*", "r");
    // The accented letter is the bytes C3 A9 above and a plain e followed by CC 81 here. The bytes
    // differ, yet the later verdict must replace the earlier one.
    const auto f = verdict("~/Cafe\xCC\x81/*", "r");
    const struct {
        std::string name;
        std::vector<ClassificationFeedback> recorded;
        std::vector<Uuid> expected;
    } cases[] = {
        {"A, B, then C on A's pattern and rule", {a, b, c}, {b.id, c.id}},
        {"same pattern, different rules", {a, d}, {a.id, d.id}},
        {"canonically equal patterns", {e, f}, {f.id}},
        {"the same verdict twice", {a, a}, {a.id}},
    };
    for (const auto& testCase : cases) {
        InMemoryFeedbackRepository repository;
        for (const auto& feedback : testCase.recorded)
            repository.recordFeedback(feedback);
        EXPECT_EQ(ids(repository.allFeedback()), testCase.expected) << testCase.name;
    }
}

TEST(InMemoryFeedbackRepository, RemovalKeepsTheOrderOfTheRest) {
    const auto a = verdict("p1", "r");
    const auto b = verdict("p2", "r");
    const auto c = verdict("p3", "r");
    auto twin = verdict("p4", "r");
    twin.id = a.id;
    // The constructor keeps the list as given, with a present twice and twin sharing its ID under
    // another pattern.
    InMemoryFeedbackRepository repository({a, b, twin, c, a});
    EXPECT_EQ(repository.allFeedback().size(), 5u);

    repository.removeFeedback(Uuid::random());
    EXPECT_EQ(repository.allFeedback().size(), 5u);
    // Removal goes by ID and takes out every match: a, twin and the second a, leaving two of five.
    repository.removeFeedback(a.id);
    EXPECT_EQ(ids(repository.allFeedback()), (std::vector{b.id, c.id}));
    repository.removeAllFeedback();
    EXPECT_TRUE(repository.allFeedback().empty());
}

} // namespace
} // namespace sorvik
