// What the system proposes to do with an item, always bounded by the item's safety level so that
// nothing high-risk or protected is proposed for the Trash. Written to JSON as its case name.
#pragma once

#include "SorvikCore/EnumTable.hpp"
#include "SorvikCore/Json.hpp"
#include "SorvikCore/SafetyLevel.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sorvik {

enum class RecommendedAction : std::uint8_t {
    ignore,
    review,
    moveToTrash,
    archive,
    keep,
    protected_, // "protected"
};

inline constexpr EnumTable<RecommendedAction, 6> recommendedActionTable{
    {"ignore", "review", "moveToTrash", "archive", "keep", "protected"}};

constexpr std::string_view rawValue(RecommendedAction action) {
    return recommendedActionTable.name(action);
}

// Exact, case-sensitive match of a case name.
constexpr std::optional<RecommendedAction> recommendedActionFromRawValue(std::string_view text) {
    return recommendedActionTable.parse(text);
}

// From 0 (protected, most cautious) to 5 (moveToTrash); no two actions share a rank, and when two
// verdicts merge the lower rank wins.
int cautionRank(RecommendedAction action);

// The action allowed at a level: below review everything passes; review and unknown turn the
// Trash into a review; high risk turns review and the Trash into archiving; protected allows
// nothing but protection.
RecommendedAction limited(RecommendedAction action, SafetyLevel level);

std::string_view symbolName(RecommendedAction action);
std::string_view titleKey(RecommendedAction action);
std::string title(RecommendedAction action);

void to_json(Json& json, RecommendedAction action);
void from_json(const Json& json, RecommendedAction& action);

} // namespace sorvik
