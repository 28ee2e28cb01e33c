/*
 * Turns a set of marker bits into display names by testing it against a fixed table of marker and
 * text pairs. The table's order decides the order of the result, and a marker without a row is
 * left out silently.
 */
#include "SorvikCore/ProjectMarkers.hpp"

#include <array>
#include <string_view>

namespace sorvik {

namespace {

// The text is a view of a string literal, so it stays valid for the whole run.
struct Row {
    ProjectMarkers marker;
    std::string_view displayName;
};

// In ascending bit order.
constexpr std::array<Row, 22> rows{{
    {ProjectMarkers::nodePackage, "package.json"},
    {ProjectMarkers::cocoaPods, "Podfile"},
    {ProjectMarkers::gradle, "Gradle build file"},
    {ProjectMarkers::cargo, "Cargo.toml"},
    {ProjectMarkers::xcodeProject, "Xcode project"},
    {ProjectMarkers::swiftPackage, "Package.swift"},
    {ProjectMarkers::maven, "pom.xml"},
    {ProjectMarkers::pubspec, "pubspec.yaml"},
    {ProjectMarkers::cmake, "CMakeLists.txt"},
    {ProjectMarkers::makefile, "Makefile"},
    {ProjectMarkers::pythonProject, "Python project file"},
    {ProjectMarkers::gemfile, "Gemfile"},
    {ProjectMarkers::goModule, "go.mod"},
    {ProjectMarkers::dotNetProject, ".NET project"},
    {ProjectMarkers::sourceControl, "Git repository"},
    {ProjectMarkers::pythonVirtualEnvironment, "pyvenv.cfg"},
    {ProjectMarkers::unityProject, "Unity project"},
    {ProjectMarkers::composer, "composer.json"},
    {ProjectMarkers::credentialFile, "credential-like file"},
    {ProjectMarkers::databaseFile, "database file"},
    {ProjectMarkers::cacheDirectoryTag, "CACHEDIR.TAG"},
    {ProjectMarkers::nextJSConfig, "Next.js config"},
}};

} // namespace

// A set of 0x004009 holds bits 0x1, 0x8 and 0x4000 and gives "package.json", "Cargo.toml", "Git
// repository". An empty set gives an empty list.
std::vector<std::string> ProjectMarkers::displayNames() const {
    std::vector<std::string> names;
    for (const auto& row : rows)
        if (contains(row.marker))
            names.emplace_back(row.displayName);
    return names;
}

} // namespace sorvik
