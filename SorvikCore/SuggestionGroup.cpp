/*
 * Looks up a suggestion group's title, subtitle and symbol in one constant table and converts the
 * group to and from JSON. The JSON side uses rawValue and suggestionGroupTable instead, so
 * rewording a row here does not change what is written.
 */
#include "SorvikCore/SuggestionGroup.hpp"

#include "SorvikCore/L10n.hpp"

namespace sorvik {

namespace {

// Rows fill these fields by position and all have the same type, so swapped texts would still
// compile.
struct Traits {
    std::string_view titleKey, titleText;
    std::string_view subtitleKey, subtitleText;
    std::string_view symbol;
};

// The keys use short words (safe, review, important, ...) rather than the case names.
constexpr Traits traits[] = {
    {"group.safe", "Safe Cleanup", "group.safe.subtitle", "Regenerable data such as caches and old logs.",
     "sparkles"},
    {"group.review", "Review Recommended", "group.review.subtitle",
     "Probably removable, but only you can confirm.", "eye"},
    {"group.important", "Large but Important", "group.important.subtitle",
     "Big items that likely matter. Consider archiving instead of removing.", "star"},
    {"group.duplicates", "Duplicates", "group.duplicates.subtitle",
     "Identical copies of the same file. Keep at least one.", "square.on.square"},
    {"group.developer", "Developer Artifacts", "group.developer.subtitle",
     "Build outputs and dependencies that tools can recreate.", "hammer"},
    {"group.unknown", "Unknown Items", "group.unknown.subtitle", "Large items Sorvik could not identify.",
     "questionmark.diamond"},
};

// The group's number is the row index, with no range check. The table needs one row per case in
// the enum's order: value 1 reads the "group.review" row.
const Traits& of(SuggestionGroup group) {
    return traits[static_cast<std::size_t>(group)];
}

} // namespace

std::string title(SuggestionGroup group) {
    return L10n::string(of(group).titleKey, of(group).titleText);
}

std::string subtitle(SuggestionGroup group) {
    return L10n::string(of(group).subtitleKey, of(group).subtitleText);
}

std::string_view symbolName(SuggestionGroup group) {
    return of(group).symbol;
}

void to_json(Json& json, SuggestionGroup group) {
    json = rawValue(group);
}

void from_json(const Json& json, SuggestionGroup& group) {
    group = suggestionGroupTable.decode(json::decode<std::string>(json));
}

} // namespace sorvik
