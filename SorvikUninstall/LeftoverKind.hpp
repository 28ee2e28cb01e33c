// What a leftover location of an application holds, with its title and purpose for the screens.
#pragma once

#include "SorvikCore/EnumTable.hpp"

#include <string>

namespace sorvik {

enum class LeftoverKind {
    applicationBundle,
    applicationSupport,
    caches,
    container,
    groupContainer,
    preferences,
    savedState,
    webData,
    cookies,
    logs,
    applicationScripts,
    launchAgent,
    autosave,
};

inline constexpr EnumTable<LeftoverKind, 13> leftoverKindTable{{
    "applicationBundle",
    "applicationSupport",
    "caches",
    "container",
    "groupContainer",
    "preferences",
    "savedState",
    "webData",
    "cookies",
    "logs",
    "applicationScripts",
    "launchAgent",
    "autosave",
}};

constexpr std::string_view rawValue(LeftoverKind kind) {
    return leftoverKindTable.name(kind);
}

std::string title(LeftoverKind kind);
std::string purpose(LeftoverKind kind);

} // namespace sorvik
