// How a leftover was tied to the application, and whether that tie can be trusted on its own.
#pragma once

#include "SorvikCore/EnumTable.hpp"

#include <string>
#include <string_view>

namespace sorvik {

enum class LeftoverMatch {
    applicationBundle,
    bundleIdentifier,
    bundleIdentifierFile,
    groupIdentifier,
    applicationName
};

inline constexpr EnumTable<LeftoverMatch, 5> leftoverMatchTable{
    {"applicationBundle", "bundleIdentifier", "bundleIdentifierFile", "groupIdentifier", "applicationName"}};

constexpr std::string_view rawValue(LeftoverMatch match) {
    return leftoverMatchTable.name(match);
}

// A name alone may be another program's folder.
constexpr bool isReliable(LeftoverMatch match) {
    return match != LeftoverMatch::applicationName;
}

// Why the item at `path` was tied to the application. An application bundle and the Library folders
// speak of the bundle identifier; a Linux place of the application's id, its desktop entry's name.
std::string explanation(LeftoverMatch match, std::string_view path);

} // namespace sorvik
