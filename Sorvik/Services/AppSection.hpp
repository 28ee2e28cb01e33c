// The eight sections of the sidebar, in their order; each is identified by its raw value.
#pragma once

#include "SorvikCore/EnumTable.hpp"

#include <QString>
#include <array>
#include <optional>
#include <string_view>

namespace sorvik {

enum class AppSection {
    overview,
    explorer,
    suggestions,
    duplicates,
    uninstall,
    review,
    history,
    diagnostics
};

inline constexpr EnumTable<AppSection, 8> appSectionTable{
    {"overview", "explorer", "suggestions", "duplicates", "uninstall", "review", "history", "diagnostics"}};

inline constexpr std::array<AppSection, 8> allAppSections{
    AppSection::overview,  AppSection::explorer, AppSection::suggestions, AppSection::duplicates,
    AppSection::uninstall, AppSection::review,   AppSection::history,     AppSection::diagnostics};

constexpr std::string_view rawValue(AppSection section) {
    return appSectionTable.name(section);
}

// None for a text that is no section's raw value.
constexpr std::optional<AppSection> appSectionFromRawValue(std::string_view text) {
    return appSectionTable.parse(text);
}

QString title(AppSection section);

// The sections beside which the inspector column can be shown.
constexpr bool supportsInspector(AppSection section) {
    return section == AppSection::explorer || section == AppSection::suggestions;
}

} // namespace sorvik
