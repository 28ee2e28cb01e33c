// The orders in which the suggestions screen lists the candidates of one group; each is identified
// by its raw value.
#pragma once

#include "SorvikCore/CleanupCandidate.hpp"
#include "SorvikCore/EnumTable.hpp"

#include <QString>
#include <array>
#include <optional>
#include <string_view>

namespace sorvik {

enum class SuggestionSortOrder { reclaimable, risk, confidence, category, modified };

inline constexpr EnumTable<SuggestionSortOrder, 5> suggestionSortOrderTable{
    {"reclaimable", "risk", "confidence", "category", "modified"}};

inline constexpr std::array<SuggestionSortOrder, 5> allSuggestionSortOrders =
    suggestionSortOrderTable.allCases();

constexpr std::string_view rawValue(SuggestionSortOrder order) {
    return suggestionSortOrderTable.name(order);
}

// None for a text that is no order's raw value.
constexpr std::optional<SuggestionSortOrder> suggestionSortOrderFromRawValue(std::string_view text) {
    return suggestionSortOrderTable.parse(text);
}

QString title(SuggestionSortOrder order);

// Whether `a` comes before `b` in the order; a strict weak order, for a stable sort that keeps
// the given order among equal candidates.
bool precedes(SuggestionSortOrder order, const CleanupCandidate& a, const CleanupCandidate& b);

} // namespace sorvik
