// The one scale of how dangerous it is to remove an item, least strict first: combining two
// verdicts takes the stricter, and a protection floor raises a level to at least the floor.
// Written to JSON and stored as its raw number.
#pragma once

#include "SorvikCore/EnumTable.hpp"
#include "SorvikCore/Json.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sorvik {

// The built-in comparison operators of the enumeration order levels by strictness.
enum class SafetyLevel : std::uint8_t {
    safe,
    lowRisk,
    reviewRequired,
    unknown, // stricter than reviewRequired, not the strictest
    highRisk,
    protected_, // "protected"; never offered for removal
};

inline constexpr EnumTable<SafetyLevel, 6> safetyLevelTable{
    {"safe", "lowRisk", "reviewRequired", "unknown", "highRisk", "protected"}};

constexpr std::uint8_t rawValue(SafetyLevel level) {
    return static_cast<std::uint8_t>(level);
}

// 0 to 5 give a level; any other value gives none.
constexpr std::optional<SafetyLevel> safetyLevelFromRawValue(std::uint8_t raw) {
    return raw <= rawValue(SafetyLevel::protected_) ? std::optional(static_cast<SafetyLevel>(raw))
                                                    : std::nullopt;
}

constexpr std::string_view name(SafetyLevel level) {
    return safetyLevelTable.name(level);
}

// The level whose name equals the text when both are lower-cased ("HIGHRISK" gives highRisk).
std::optional<SafetyLevel> parseSafetyLevel(std::string_view text);

// The stricter of the two.
constexpr SafetyLevel atLeast(SafetyLevel level, SafetyLevel other) {
    return std::max(level, other);
}

constexpr bool allowsRemoval(SafetyLevel level) {
    return level != SafetyLevel::protected_;
}

// Where the classification engine starts a result's risk score.
double baseRisk(SafetyLevel level);

std::string_view symbolName(SafetyLevel level);
std::string_view titleKey(SafetyLevel level);
std::string_view summaryKey(SafetyLevel level);
std::string title(SafetyLevel level);
std::string summary(SafetyLevel level);

void to_json(Json& json, SafetyLevel level);
// Fails on a number outside the levels.
void from_json(const Json& json, SafetyLevel& level);

} // namespace sorvik
