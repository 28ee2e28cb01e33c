// How the explorer shows the focused folder: as a storage map or as a table. Identified by its raw
// value; the mode picker lists the cases in their order.
#pragma once

#include "SorvikCore/EnumTable.hpp"

#include <QString>
#include <array>
#include <optional>
#include <string_view>

namespace sorvik {

enum class ExplorerMode { map, list };

inline constexpr EnumTable<ExplorerMode, 2> explorerModeTable{{"map", "list"}};

inline constexpr std::array<ExplorerMode, 2> allExplorerModes = explorerModeTable.allCases();

constexpr std::string_view rawValue(ExplorerMode mode) {
    return explorerModeTable.name(mode);
}

// None for a text that is no mode's raw value.
constexpr std::optional<ExplorerMode> explorerModeFromRawValue(std::string_view text) {
    return explorerModeTable.parse(text);
}

QString title(ExplorerMode mode);

} // namespace sorvik
