#include "SorvikCore/FeedbackSnapshot.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

ClassificationFeedback verdict(std::string pattern, double created, std::string rule = "rule") {
    return ClassificationFeedback{.id = Uuid::random(),
                                  .createdAt = Date{created},
                                  .genericPattern = std::move(pattern),
                                  .ruleIdentifier = std::move(rule),
                                  .category = FileCategory::logs,
                                  .safetyLevel = SafetyLevel::safe,
                                  .verdict = FeedbackVerdict::accurate,
                                  .appVersion = "1.0"};
}

TEST(FeedbackSnapshot, KeepsTheLatestVerdictPerPattern) {
    const struct {
        const char* name;
        double firstTime, secondTime;
        bool keepsSecond;
    } cases[] = {
        {"second is earlier", 100, 50, false},
        {"same time", 100, 100, false},
        {"second is later", 100, 150, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto first = verdict("~/Library/Logs/*", c.firstTime, "logs.a");
        const auto second = verdict("~/Library/Logs/*", c.secondTime, "logs.b");
        const FeedbackSnapshot snapshot({first, second});
        EXPECT_EQ(snapshot.count(), 1U);
        EXPECT_EQ(snapshot.feedbackForPattern("~/Library/Logs/*"), c.keepsSecond ? second : first);
    }
}

TEST(FeedbackSnapshot, LooksUpExactPatternsOnly) {
    const auto caches = verdict("~/Library/Caches/*", 1);
    const FeedbackSnapshot snapshot({caches, verdict("~/Library/Logs/*", 2)});
    EXPECT_FALSE(snapshot.isEmpty());
    EXPECT_EQ(snapshot.count(), 2U);
    EXPECT_EQ(snapshot.feedbackForPattern("~/Library/Caches/*"), caches);
    EXPECT_EQ(snapshot.feedbackForPattern("~/library/caches/*"), std::nullopt);
    EXPECT_EQ(snapshot.feedbackForPattern("~/Library/Caches"), std::nullopt);

    EXPECT_TRUE(FeedbackSnapshot::empty().isEmpty());
    EXPECT_EQ(FeedbackSnapshot::empty().count(), 0U);
    EXPECT_EQ(FeedbackSnapshot(std::vector<ClassificationFeedback>{}), FeedbackSnapshot::empty());
    EXPECT_EQ(&FeedbackSnapshot::empty(), &FeedbackSnapshot::empty());
}

TEST(FeedbackSnapshot, PatternsInEitherUnicodeFormAreOnePattern) {
    const std::string composed = "~/Library/Caches/Caf\xC3\xA9/*";
    const std::string decomposed = "~/Library/Caches/Cafe\xCC\x81/*";
    const auto older = verdict(decomposed, 1);
    const auto newer = verdict(composed, 2);
    const FeedbackSnapshot snapshot({older, newer});
    EXPECT_EQ(snapshot.count(), 1U);
    EXPECT_EQ(snapshot.feedbackForPattern(decomposed), newer);
    EXPECT_EQ(snapshot.feedbackForPattern(composed), newer);
    EXPECT_EQ(FeedbackSnapshot({newer, older}).feedbackForPattern(decomposed), newer);
}

TEST(FeedbackSnapshot, EqualityIgnoresInsertionOrder) {
    const auto a = verdict("a", 1);
    const auto b = verdict("b", 2);
    EXPECT_EQ(FeedbackSnapshot({a, b}), FeedbackSnapshot({b, a}));
    EXPECT_NE(FeedbackSnapshot({a, b}), FeedbackSnapshot({a}));
}

} // namespace
} // namespace sorvik
