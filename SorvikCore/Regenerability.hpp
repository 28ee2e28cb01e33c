// Whether content removed from a location comes back, and how.
#pragma once

#include "SorvikCore/EnumTable.hpp"
#include "SorvikCore/Json.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace sorvik {

enum class Regenerability { automatic, onDemand, manual, none };

inline constexpr EnumTable<Regenerability, 4> regenerabilityTable{
    {"automatic", "onDemand", "manual", "none"}};

constexpr std::string_view rawValue(Regenerability regenerability) {
    return regenerabilityTable.name(regenerability);
}

// Exact, case-sensitive match of a case name.
constexpr std::optional<Regenerability> regenerabilityFromRawValue(std::string_view text) {
    return regenerabilityTable.parse(text);
}

std::string title(Regenerability regenerability);
bool isRecreatable(Regenerability regenerability);

void to_json(Json& json, Regenerability regenerability);
void from_json(const Json& json, Regenerability& regenerability);

} // namespace sorvik
