// Version texts of knowledge entries and packs: parsing into number lists, comparison, and matching
// a version against a pattern ("14", "14+", "12-14", "*") or a list of patterns.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvik::VersionRequirement {

// At most four components, each made of the numeric characters of one "."- or " "-separated piece.
// A piece without a readable decimal number gives no component but still takes one of the four places.
std::vector<std::int64_t> parseComponents(std::string_view version);

// -1, 0 or 1; a missing component counts as 0, so [14] equals [14, 0, 0].
int compare(const std::vector<std::int64_t>& a, const std::vector<std::int64_t>& b);

bool versionMatchesPattern(std::string_view version, std::string_view pattern);

// True for an empty pattern list; none when there are patterns but no version to test.
std::optional<bool> versionListMatches(const std::optional<std::string>& version,
                                       const std::vector<std::string>& patterns);

} // namespace sorvik::VersionRequirement
