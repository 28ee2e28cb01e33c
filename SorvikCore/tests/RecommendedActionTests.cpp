#include "SorvikCore/L10n.hpp"
#include "SorvikCore/RecommendedAction.hpp"

#include <gtest/gtest.h>
namespace sorvik {
namespace {

using enum RecommendedAction;

TEST(RecommendedAction, ActionsNamesTitlesSymbolsAndRanks) {
    const struct {
        RecommendedAction action;
        const char* name;
        const char* key;
        const char* title;
        const char* symbol;
        int rank;
    } table[]{
        {ignore, "ignore", "action.ignore", "No action needed", "minus.circle", 2},
        {review, "review", "action.review", "Review before removing", "eye", 4},
        {moveToTrash, "moveToTrash", "action.trash", "Move to Trash", "trash", 5},
        {archive, "archive", "action.archive", "Consider archiving", "archivebox", 3},
        {keep, "keep", "action.keep", "Keep", "hand.raised", 1},
        {protected_, "protected", "action.protected", "Protected — do not remove", "lock.shield", 0},
    };
    ASSERT_EQ(recommendedActionTable.allCases().size(), std::size(table));
    for (std::size_t i = 0; i < std::size(table); ++i) {
        const auto& row = table[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(recommendedActionTable.allCases()[i], row.action);
        EXPECT_EQ(rawValue(row.action), row.name);
        EXPECT_EQ(recommendedActionFromRawValue(row.name), row.action);
        EXPECT_EQ(titleKey(row.action), row.key);
        EXPECT_EQ(title(row.action), row.title);
        EXPECT_EQ(L10n::string(row.key, "(missing)"), row.title);
        EXPECT_EQ(symbolName(row.action), row.symbol);
        EXPECT_EQ(cautionRank(row.action), row.rank);
        EXPECT_EQ(Json(row.action), Json(row.name));
        EXPECT_EQ(json::decode<RecommendedAction>(Json(row.name)), row.action);
    }
}

TEST(RecommendedAction, OnlyExactNamesAreRead) {
    for (const char* text : {"Protected", "trash", "MoveToTrash", "", "keep "}) {
        EXPECT_EQ(recommendedActionFromRawValue(text), std::nullopt) << text;
        EXPECT_THROW(json::decode<RecommendedAction>(Json(text)), DecodingError) << text;
    }
    EXPECT_THROW(json::decode<RecommendedAction>(Json(2)), DecodingError);
}

TEST(RecommendedAction, LimitedBySafetyLevel) {
    using enum SafetyLevel;
    // Results for ignore, review, moveToTrash, archive, keep, protected in that order.
    const struct {
        SafetyLevel level;
        RecommendedAction results[6];
    } table[]{
        {safe, {ignore, review, moveToTrash, archive, keep, RecommendedAction::protected_}},
        {lowRisk, {ignore, review, moveToTrash, archive, keep, RecommendedAction::protected_}},
        {reviewRequired, {ignore, review, review, archive, keep, RecommendedAction::protected_}},
        {SafetyLevel::unknown, {ignore, review, review, archive, keep, RecommendedAction::protected_}},
        {highRisk, {ignore, archive, archive, archive, keep, RecommendedAction::protected_}},
        {SafetyLevel::protected_,
         {RecommendedAction::protected_, RecommendedAction::protected_, RecommendedAction::protected_,
          RecommendedAction::protected_, RecommendedAction::protected_, RecommendedAction::protected_}},
    };
    for (const auto& row : table)
        for (const auto action : recommendedActionTable.allCases())
            EXPECT_EQ(limited(action, row.level), row.results[static_cast<std::size_t>(action)])
                << rawValue(action) << " at " << name(row.level);
}

} // namespace
} // namespace sorvik
