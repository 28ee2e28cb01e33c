// The user's judgement of an explanation the application gave for an item.
#pragma once

#include "SorvikCore/EnumTable.hpp"
#include "SorvikCore/Json.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace sorvik {

enum class FeedbackVerdict { accurate, inaccurate };

inline constexpr EnumTable<FeedbackVerdict, 2> feedbackVerdictTable{{"accurate", "inaccurate"}};

constexpr std::string_view rawValue(FeedbackVerdict verdict) {
    return feedbackVerdictTable.name(verdict);
}

// Exact, case-sensitive match of a case name.
constexpr std::optional<FeedbackVerdict> feedbackVerdictFromRawValue(std::string_view text) {
    return feedbackVerdictTable.parse(text);
}

std::string title(FeedbackVerdict verdict);
std::string_view symbolName(FeedbackVerdict verdict);

void to_json(Json& json, FeedbackVerdict verdict);
void from_json(const Json& json, FeedbackVerdict& verdict);

} // namespace sorvik
