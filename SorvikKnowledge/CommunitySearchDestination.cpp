/*
 * Supplies the label, symbol and search filter of a destination from one constant table, which the
 * three public functions read through of().
 */
#include "SorvikKnowledge/CommunitySearchDestination.hpp"

#include "SorvikCore/L10n.hpp"

namespace sorvik {

namespace {

struct Traits {
    std::string_view key, english, symbol, filter;
};

// The enum value is the row index, so the rows must keep the order of the enum's cases, and a new
// case needs its row at the same position.
constexpr Traits traits[] = {
    {"search.destination.web", "Search the web", "globe", ""},
    {"search.destination.stackOverflow", "Search Stack Overflow", "chevron.left.forwardslash.chevron.right",
     "site:stackoverflow.com"},
    {"search.destination.apple", "Search Apple developer sites", "apple.logo",
     "site:developer.apple.com OR site:support.apple.com"},
    {"search.destination.reddit", "Search Reddit", "person.2", "site:reddit.com"},
};

const Traits& of(CommunitySearchDestination destination) {
    return traits[static_cast<std::size_t>(destination)];
}

} // namespace

std::string displayName(CommunitySearchDestination destination) {
    return L10n::string(of(destination).key, of(destination).english);
}

std::string_view symbolName(CommunitySearchDestination destination) {
    return of(destination).symbol;
}

std::optional<std::string_view> siteFilter(CommunitySearchDestination destination) {
    // An empty filter in the table means no restriction and is returned as nullopt.
    const auto filter = of(destination).filter;
    return filter.empty() ? std::nullopt : std::optional(filter);
}

} // namespace sorvik
