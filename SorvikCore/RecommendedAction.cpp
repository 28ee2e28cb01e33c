/*
 * Bounds a proposed action by a safety level and supplies each action's title, symbol and caution
 * rank from one constant table indexed by the enum value. The rows must therefore keep the order
 * of RecommendedAction.
 */
#include "SorvikCore/RecommendedAction.hpp"

#include "SorvikCore/L10n.hpp"

#include <array>

namespace sorvik {

namespace {

struct Row {
    std::string_view titleKey;
    std::string_view title;
    std::string_view symbol;
    int cautionRank;
};

// Ranks follow caution, not row order: keep stands fifth yet has rank 1, and moveToTrash stands
// third with rank 5.
constexpr std::array<Row, 6> rows{{
    {"action.ignore", "No action needed", "minus.circle", 2},
    {"action.review", "Review before removing", "eye", 4},
    {"action.trash", "Move to Trash", "trash", 5},
    {"action.archive", "Consider archiving", "archivebox", 3},
    {"action.keep", "Keep", "hand.raised", 1},
    {"action.protected", "Protected — do not remove", "lock.shield", 0},
}};

const Row& row(RecommendedAction action) {
    return rows[static_cast<std::size_t>(action)];
}

} // namespace

int cautionRank(RecommendedAction action) {
    return row(action).cautionRank;
}

// The result never has a higher cautionRank than the action given. At highRisk, moveToTrash (5)
// and review (4) both become archive (3), while ignore (2) and keep (1) pass unchanged.
RecommendedAction limited(RecommendedAction action, SafetyLevel level) {
    using enum RecommendedAction;
    switch (level) {
    case SafetyLevel::safe:
    case SafetyLevel::lowRisk:
        return action;
    case SafetyLevel::reviewRequired:
    case SafetyLevel::unknown:
        return action == moveToTrash ? review : action;
    case SafetyLevel::highRisk:
        return action == review || action == moveToTrash ? archive : action;
    case SafetyLevel::protected_:
        return protected_;
    }
    // Reached only by a value outside the enumerators, which gets the most cautious action.
    return protected_;
}

std::string_view symbolName(RecommendedAction action) {
    return row(action).symbol;
}
std::string_view titleKey(RecommendedAction action) {
    return row(action).titleKey;
}
std::string title(RecommendedAction action) {
    return L10n::string(row(action).titleKey, row(action).title);
}

void to_json(Json& json, RecommendedAction action) {
    json = rawValue(action);
}

void from_json(const Json& json, RecommendedAction& action) {
    action = recommendedActionTable.decode(json::decode<std::string>(json));
}

} // namespace sorvik
