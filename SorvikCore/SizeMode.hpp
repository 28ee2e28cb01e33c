// Which of a node's two sizes the screens add up and show. Written to JSON as its case name.
#pragma once

#include "SorvikCore/EnumTable.hpp"
#include "SorvikCore/Json.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sorvik {

enum class SizeMode : std::uint8_t {
    allocated, // bytes the item occupies on disk
    logical,   // the item's logical length
};

inline constexpr EnumTable<SizeMode, 2> sizeModeTable{{"allocated", "logical"}};

constexpr std::string_view rawValue(SizeMode mode) {
    return sizeModeTable.name(mode);
}

// Exact, case-sensitive match of a case name.
constexpr std::optional<SizeMode> sizeModeFromRawValue(std::string_view text) {
    return sizeModeTable.parse(text);
}

std::string_view titleKey(SizeMode mode);
std::string title(SizeMode mode);

void to_json(Json& json, SizeMode mode);
void from_json(const Json& json, SizeMode& mode);

} // namespace sorvik
