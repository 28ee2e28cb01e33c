// The kind of object a listed entry is, stored as an 8-bit raw value.
#pragma once

#include "SorvikCore/EnumTable.hpp"

#include <cstdint>
#include <optional>

namespace sorvik {

enum class RawEntryType : std::uint8_t { file, directory, symbolicLink, other };

inline constexpr EnumTable<RawEntryType, 4> rawEntryTypeTable{{"file", "directory", "symbolicLink", "other"}};

// No type for a raw value of 4 or more.
constexpr std::optional<RawEntryType> rawEntryTypeFromRaw(std::uint8_t raw) {
    if (raw > static_cast<std::uint8_t>(RawEntryType::other))
        return std::nullopt;
    return static_cast<RawEntryType>(raw);
}

} // namespace sorvik
