#include "Sorvik/Controllers/SuggestionSortOrder.hpp"

#include "Sorvik/Services/Localized.hpp"
#include "SorvikCore/FileCategory.hpp"
#include "SorvikCore/Text.hpp"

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
    if (!a.modifiedAt() || !b.modifiedAt())
        return a.modifiedAt().has_value() && !b.modifiedAt().has_value();
    return *a.modifiedAt() < *b.modifiedAt();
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
        return riskA != riskB ? riskA < riskB : larger(a, b);
    }
    case SuggestionSortOrder::confidence:
        return a.classification().confidence() > b.classification().confidence();
    case SuggestionSortOrder::category: {
        // Code-point order of the composed names, the same in every locale.
        const auto nameA = displayName(a.category());
        const auto nameB = displayName(b.category());
        if (text::canonicalLess(nameA, nameB))
            return true;
        if (text::canonicalLess(nameB, nameA))
            return false;
        return larger(a, b);
    }
    case SuggestionSortOrder::modified:
        return older(a, b);
    }
    return false;
}

} // namespace sorvik
