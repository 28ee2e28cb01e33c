/*
 * Checks how a classification rule settles its action from its safety level, what category path it
 * falls back on, and how equality and hashing treat its fields. A small helper builds rules that
 * differ only in safety and action.
 */
#include "SorvikClassification/ClassificationRule.hpp"

#include <gtest/gtest.h>
#include <unordered_set>

namespace sorvik {
namespace {

ClassificationRule rule(SafetyLevel safety, RecommendedAction action) {
    return ClassificationRule(
        {.id = "test.rule", .category = FileCategory::caches, .safety = safety, .action = action});
}

TEST(ClassificationRule, SafetyLevelForcesTheAction) {
    using enum RecommendedAction;
    // given is the action asked for, stored the one the rule keeps. For example, highRisk turns
    // moveToTrash and review into archive but leaves keep alone, while protected_ replaces even
    // ignore.
    struct Case {
        SafetyLevel safety;
        RecommendedAction given, stored;
    };
    const std::vector<Case> cases{
        {SafetyLevel::safe, moveToTrash, moveToTrash},
        {SafetyLevel::lowRisk, moveToTrash, moveToTrash},
        {SafetyLevel::lowRisk, ignore, ignore},
        {SafetyLevel::reviewRequired, moveToTrash, review},
        {SafetyLevel::reviewRequired, ignore, ignore},
        {SafetyLevel::unknown, moveToTrash, review},
        {SafetyLevel::unknown, keep, keep},
        {SafetyLevel::highRisk, moveToTrash, archive},
        {SafetyLevel::highRisk, review, archive},
        {SafetyLevel::highRisk, keep, keep},
        {SafetyLevel::protected_, ignore, protected_},
        {SafetyLevel::protected_, moveToTrash, protected_},
    };
    for (const auto& c : cases) {
        const auto made = rule(c.safety, c.given);
        EXPECT_EQ(made.action(), c.stored) << name(c.safety) << " " << rawValue(c.given);
        // Feeding the stored action back in must return it: highRisk with moveToTrash gives
        // archive, and highRisk with archive must stay archive.
        EXPECT_EQ(rule(c.safety, made.action()).action(), c.stored) << "forcing twice changes nothing";
    }
}

TEST(ClassificationRule, CategoryPathDefaultsToTheCategoryName) {
    EXPECT_EQ(rule(SafetyLevel::safe, RecommendedAction::ignore).categoryPath(),
              std::vector<std::string>{displayName(FileCategory::caches)});
    // A path that is given is kept as it stands, without the category's name.
    const ClassificationRule given({.id = "x", .categoryPath = std::vector<std::string>{"A", "B"}});
    EXPECT_EQ(given.categoryPath(), (std::vector<std::string>{"A", "B"}));
}

TEST(ClassificationRule, EqualityAndHashingCoverTheFields) {
    const auto a = rule(SafetyLevel::lowRisk, RecommendedAction::moveToTrash);
    // -0.0 compares equal to 0.0 although its bits differ, so a hash over the raw bits would give
    // equal rules different hashes and let a set hold both.
    const ClassificationRule negativeZero({.id = "test.rule",
                                           .category = FileCategory::caches,
                                           .safety = SafetyLevel::lowRisk,
                                           .confidence = -0.0,
                                           .action = RecommendedAction::moveToTrash});
    EXPECT_EQ(a, negativeZero);
    EXPECT_EQ(std::hash<ClassificationRule>{}(a), std::hash<ClassificationRule>{}(negativeZero));
    const ClassificationRule refining({.id = "test.rule",
                                       .category = FileCategory::caches,
                                       .safety = SafetyLevel::lowRisk,
                                       .action = RecommendedAction::moveToTrash,
                                       .refines = "other"});
    EXPECT_NE(a, refining);
    // The first two are equal and share one entry; refining differs by its refines field alone and
    // takes the second.
    const std::unordered_set<ClassificationRule> set{a, negativeZero, refining};
    EXPECT_EQ(set.size(), 2u);
}

} // namespace
} // namespace sorvik
