// Where a community search looks: the whole web, or one community site through a "site:" filter.
#pragma once

#include "SorvikCore/EnumTable.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace sorvik {

enum class CommunitySearchDestination { web, stackOverflow, appleDeveloper, reddit };

inline constexpr EnumTable<CommunitySearchDestination, 4> communitySearchDestinationTable{
    {"web", "stackOverflow", "appleDeveloper", "reddit"}};

constexpr std::string_view rawValue(CommunitySearchDestination destination) {
    return communitySearchDestinationTable.name(destination);
}

// Exact, case-sensitive match of a case name; an unknown text gives none.
constexpr std::optional<CommunitySearchDestination>
communitySearchDestinationFromRawValue(std::string_view text) {
    return communitySearchDestinationTable.parse(text);
}

std::string displayName(CommunitySearchDestination destination);
std::string_view symbolName(CommunitySearchDestination destination);
// The search operators that limit the search to the destination's sites; none for the web.
std::optional<std::string_view> siteFilter(CommunitySearchDestination destination);

} // namespace sorvik
