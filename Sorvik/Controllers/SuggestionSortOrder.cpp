/*
 * Gives each sort order its title and the comparison of two candidates that a sort needs.
 * `precedes` compares one main key per order; risk and category settle ties by the larger
 * allocated size, while the other orders report tied candidates as equal and leave their sequence
 * to the caller's stable sort.
 */
#include "Sorvik/Controllers/SuggestionSortOrder.hpp"

#include "Sorvik/Services/Localized.hpp"
#include "SorvikCore/FileCategory.hpp"
#include "SorvikCore/Text.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace sorvik {

namespace {

std::string_view englishTitle(SuggestionSortOrder order) {
    switch (order) {
    case SuggestionSortOrder::reclaimable:
        return "Reclaimable Size";
    case SuggestionSortOrder::risk:
        return "Risk";
    case SuggestionSortOrder::confidence:
        return "Confidence";
    case SuggestionSortOrder::category:
        return "Category";
    case SuggestionSortOrder::modified:
        return "Last Modified";
    }
    return {};
}

bool larger(const CleanupCandidate& a, const CleanupCandidate& b) {
    return a.allocatedBytes() > b.allocatedBytes();
}

// Undated candidates count as dated in the distant future: after every dated one.
bool older(const CleanupCandidate& a, const CleanupCandidate& b) {
    // A dated candidate precedes an undated one, and two undated ones precede neither way, which
    // keeps them equal as a strict weak order requires.
    if (!a.modifiedAt() || !b.modifiedAt())
        return a.modifiedAt().has_value() && !b.modifiedAt().has_value();
    return *a.modifiedAt() < *b.modifiedAt();
}

// The category's place in code-point order of the composed names, the same in every locale. Worked
// out once: the names come from the text table, which is read once.
std::size_t categoryRank(FileCategory category) {
    static const auto ranks = [] {
        constexpr auto categories = fileCategoryTable.allCases();
        std::array<std::string, categories.size()> names;
        for (std::size_t index = 0; index < categories.size(); ++index)
            names[index] = displayName(categories[index]);
        // Equal names share a place.
        std::array<std::size_t, categories.size()> ranked{};
        // A place is the number of names that sort strictly before this one: the names B, A, A, C
        // get the places 2, 0, 0, 3.
        for (std::size_t index = 0; index < categories.size(); ++index)
            ranked[index] = static_cast<std::size_t>(std::ranges::count_if(
                names, [&](const std::string& other) { return text::canonicalLess(other, names[index]); }));
        return ranked;
    }();
    // Relies on `allCases` listing each category at the index equal to its numeric value.
    return ranks[static_cast<std::size_t>(category)];
}

} // namespace

QString title(SuggestionSortOrder order) {
    return localized(englishTitle(order));
}

bool precedes(SuggestionSortOrder order, const CleanupCandidate& a, const CleanupCandidate& b) {
    switch (order) {
    case SuggestionSortOrder::reclaimable:
        return larger(a, b);
    case SuggestionSortOrder::risk: {
        const auto riskA = a.classification().riskScore();
        const auto riskB = b.classification().riskScore();
        // Lower risk comes first; at equal risk, a candidate of 5 GB precedes one of 2 GB.
        return riskA != riskB ? riskA < riskB : larger(a, b);
    }
    case SuggestionSortOrder::confidence:
        // The highest confidence comes first.
        return a.classification().confidence() > b.classification().confidence();
    case SuggestionSortOrder::category: {
        const auto rankA = categoryRank(a.category());
        const auto rankB = categoryRank(b.category());
        return rankA != rankB ? rankA < rankB : larger(a, b);
    }
    case SuggestionSortOrder::modified:
        return older(a, b);
    }
    return false;
}

} // namespace sorvik
