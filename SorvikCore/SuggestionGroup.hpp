// The six sections in which cleanup candidates are shown, in screen order.
#pragma once

#include "SorvikCore/EnumTable.hpp"
#include "SorvikCore/Json.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace sorvik {

enum class SuggestionGroup {
    safeCleanup,
    reviewRecommended,
    largeButImportant,
    duplicates,
    developerArtifacts,
    unknownItems,
};

inline constexpr EnumTable<SuggestionGroup, 6> suggestionGroupTable{{
    "safeCleanup",
    "reviewRecommended",
    "largeButImportant",
    "duplicates",
    "developerArtifacts",
    "unknownItems",
}};

// Also the group's identity in lists.
constexpr std::string_view rawValue(SuggestionGroup group) {
    return suggestionGroupTable.name(group);
}

// Exact, case-sensitive match of a case name.
constexpr std::optional<SuggestionGroup> suggestionGroupFromRawValue(std::string_view text) {
    return suggestionGroupTable.parse(text);
}

std::string title(SuggestionGroup group);
std::string subtitle(SuggestionGroup group);
std::string_view symbolName(SuggestionGroup group);

void to_json(Json& json, SuggestionGroup group);
void from_json(const Json& json, SuggestionGroup& group);

} // namespace sorvik
