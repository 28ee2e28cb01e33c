/*
 * Pins the 32-bit word behind ProjectMarkers: the bit and display name of each marker, the group
 * that marks a project, and the markers that turn into node flags. The first table lists the
 * markers from the lowest bit up, and later tests rely on the same positions when they use raw
 * words. Hashing and JSON also use the raw word, so a marker's bit must not change once data has
 * been saved.
 */
#include "SorvikCore/ProjectMarkers.hpp"

#include <gtest/gtest.h>
#include <unordered_set>

namespace sorvik {
namespace {

using Markers = ProjectMarkers;

TEST(ProjectMarkers, BitsAndDisplayNames) {
    const struct {
        Markers marker;
        std::uint32_t bit;
        const char* name;
        const char* displayName;
    } table[]{
        {Markers::nodePackage, 0x000001, "nodePackage", "package.json"},
        {Markers::cocoaPods, 0x000002, "cocoaPods", "Podfile"},
        {Markers::gradle, 0x000004, "gradle", "Gradle build file"},
        {Markers::cargo, 0x000008, "cargo", "Cargo.toml"},
        {Markers::xcodeProject, 0x000010, "xcodeProject", "Xcode project"},
        {Markers::swiftPackage, 0x000020, "swiftPackage", "Package.swift"},
        {Markers::maven, 0x000040, "maven", "pom.xml"},
        {Markers::pubspec, 0x000080, "pubspec", "pubspec.yaml"},
        {Markers::cmake, 0x000100, "cmake", "CMakeLists.txt"},
        {Markers::makefile, 0x000200, "makefile", "Makefile"},
        {Markers::pythonProject, 0x000400, "pythonProject", "Python project file"},
        {Markers::gemfile, 0x000800, "gemfile", "Gemfile"},
        {Markers::goModule, 0x001000, "goModule", "go.mod"},
        {Markers::dotNetProject, 0x002000, "dotNetProject", ".NET project"},
        {Markers::sourceControl, 0x004000, "sourceControl", "Git repository"},
        {Markers::pythonVirtualEnvironment, 0x008000, "pythonVirtualEnvironment", "pyvenv.cfg"},
        {Markers::unityProject, 0x010000, "unityProject", "Unity project"},
        {Markers::composer, 0x020000, "composer", "composer.json"},
        {Markers::credentialFile, 0x040000, "credentialFile", "credential-like file"},
        {Markers::databaseFile, 0x080000, "databaseFile", "database file"},
        {Markers::cacheDirectoryTag, 0x100000, "cacheDirectoryTag", "CACHEDIR.TAG"},
        {Markers::nextJSConfig, 0x200000, "nextJSConfig", "Next.js config"},
    };
    std::vector<std::string> allNames;
    // Each marker is checked alone first, and its name is collected so that the full set can be
    // compared with the same list in the same order.
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.marker.rawValue, row.bit);
        EXPECT_EQ(row.marker.displayNames(), std::vector<std::string>{row.displayName});
        allNames.emplace_back(row.displayName);
    }
    // All 22 markers together list every name in bit order.
    EXPECT_EQ(Markers(0x3FFFFF).displayNames(), allNames);
}

// Names come out from the lowest bit to the highest: 0x004001 is 0x000001 with 0x004000, so
// "package.json" comes before "Git repository". 0xFFC00000 covers the ten bits above the last
// marker; they have no name and are passed over, also when a named bit is set beside them.
TEST(ProjectMarkers, DisplayNamesOfSets) {
    const struct {
        std::uint32_t raw;
        std::vector<std::string> names;
    } table[]{
        {0, {}},
        {0x004001, {"package.json", "Git repository"}},
        {0x000007, {"package.json", "Podfile", "Gradle build file"}},
        {0xFFC00000, {}},
        {0xFFC00000 | 0x200000, {"Next.js config"}},
    };
    for (const auto& row : table)
        EXPECT_EQ(Markers(row.raw).displayNames(), row.names) << std::hex << row.raw;
}

TEST(ProjectMarkers, AnyProjectIsEveryBuildSystemMarker) {
    // Bits 0 to 13 give 0x003FFF; the Unity, Composer and Next.js bits add 0x010000, 0x020000 and
    // 0x200000, which makes 0x233FFF.
    EXPECT_EQ(Markers::anyProject.rawValue, 0x233FFF);
    const Markers notProjects{Markers::sourceControl, Markers::pythonVirtualEnvironment,
                              Markers::credentialFile, Markers::databaseFile, Markers::cacheDirectoryTag};
    // The union shows that no marker is missing from both groups, and the disjoint check that none
    // is in both. A new marker has to be placed in one of them.
    EXPECT_EQ(Markers::anyProject | notProjects, Markers(0x3FFFFF));
    EXPECT_TRUE(Markers::anyProject.isDisjoint(notProjects));
}

// A credential file, a Git repository and a database file are worth knowing about in the folders
// above; a build file says something only about its own folder. With all the markers set, the
// result is exactly the propagating group of NodeFlags, so the two types have to be changed
// together.
TEST(ProjectMarkers, OnlyThreeMarkersPassUpNodeFlags) {
    const struct {
        Markers markers;
        NodeFlags flags;
    } table[]{
        {Markers::credentialFile, NodeFlags::containsCredentials},
        {Markers::sourceControl, NodeFlags::containsSourceControl},
        {Markers::databaseFile, NodeFlags::containsDatabase},
        {Markers(0x3FFFFF), NodeFlags::propagating},
        {Markers::anyProject | Markers::cacheDirectoryTag | Markers::pythonVirtualEnvironment, NodeFlags{}},
        {Markers{}, NodeFlags{}},
    };
    for (const auto& row : table)
        EXPECT_EQ(row.markers.propagatingFlags(), row.flags) << std::hex << row.markers.rawValue;
}

TEST(ProjectMarkers, HashingAndJsonUseTheRawWord) {
    // Markers::cargo has the raw value 0x8, so the first two elements are equal and the set keeps
    // two.
    const std::unordered_set<Markers> set{Markers::cargo, Markers(0x8), Markers::maven};
    EXPECT_EQ(set.size(), 2u);
    // 0x233FFF written in decimal.
    EXPECT_EQ(Json(Markers::anyProject).dump(), "2310143");
    // Bits without a marker survive reading; they are neither refused nor cleared.
    EXPECT_EQ(json::decode<Markers>(Json(4294967295u)).rawValue, 0xFFFFFFFF);
    // 4294967296 is one past the largest 32-bit value, and a number in quotes is text, not a
    // number.
    for (const char* bad : {"4294967296", "-1", "\"1\""})
        EXPECT_THROW(json::decode<Markers>(json::parse(bad)), DecodingError) << bad;
}

} // namespace
} // namespace sorvik
