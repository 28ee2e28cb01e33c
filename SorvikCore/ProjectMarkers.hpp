// Telltale files seen among a folder's direct children (build files, repositories, credential and
// database files), one bit each in the low 22 bits of a per-folder word.
#pragma once

#include "SorvikCore/BitSet.hpp"
#include "SorvikCore/NodeFlags.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace sorvik {

struct ProjectMarkers : BitSet<ProjectMarkers, std::uint32_t> {
    using BitSet::BitSet;

    static const ProjectMarkers nodePackage;
    static const ProjectMarkers cocoaPods;
    static const ProjectMarkers gradle;
    static const ProjectMarkers cargo;
    static const ProjectMarkers xcodeProject;
    static const ProjectMarkers swiftPackage;
    static const ProjectMarkers maven;
    static const ProjectMarkers pubspec;
    static const ProjectMarkers cmake;
    static const ProjectMarkers makefile;
    static const ProjectMarkers pythonProject;
    static const ProjectMarkers gemfile;
    static const ProjectMarkers goModule;
    static const ProjectMarkers dotNetProject;
    static const ProjectMarkers sourceControl;
    static const ProjectMarkers pythonVirtualEnvironment;
    static const ProjectMarkers unityProject;
    static const ProjectMarkers composer;
    static const ProjectMarkers credentialFile;
    static const ProjectMarkers databaseFile;
    static const ProjectMarkers cacheDirectoryTag;
    static const ProjectMarkers nextJSConfig;

    // Every build-system marker: all but source control, virtual environments, credential and
    // database files and cache-directory tags.
    static const ProjectMarkers anyProject;

    // The fixed, unlocalised names of the markers present, in ascending bit order; bits above the
    // 22 markers are ignored.
    std::vector<std::string> displayNames() const;

    // The node flags a folder with these markers passes up to every ancestor.
    constexpr NodeFlags propagatingFlags() const;
};

inline constexpr ProjectMarkers ProjectMarkers::nodePackage{0x000001};
inline constexpr ProjectMarkers ProjectMarkers::cocoaPods{0x000002};
inline constexpr ProjectMarkers ProjectMarkers::gradle{0x000004};
inline constexpr ProjectMarkers ProjectMarkers::cargo{0x000008};
inline constexpr ProjectMarkers ProjectMarkers::xcodeProject{0x000010};
inline constexpr ProjectMarkers ProjectMarkers::swiftPackage{0x000020};
inline constexpr ProjectMarkers ProjectMarkers::maven{0x000040};
inline constexpr ProjectMarkers ProjectMarkers::pubspec{0x000080};
inline constexpr ProjectMarkers ProjectMarkers::cmake{0x000100};
inline constexpr ProjectMarkers ProjectMarkers::makefile{0x000200};
inline constexpr ProjectMarkers ProjectMarkers::pythonProject{0x000400};
inline constexpr ProjectMarkers ProjectMarkers::gemfile{0x000800};
inline constexpr ProjectMarkers ProjectMarkers::goModule{0x001000};
inline constexpr ProjectMarkers ProjectMarkers::dotNetProject{0x002000};
inline constexpr ProjectMarkers ProjectMarkers::sourceControl{0x004000};
inline constexpr ProjectMarkers ProjectMarkers::pythonVirtualEnvironment{0x008000};
inline constexpr ProjectMarkers ProjectMarkers::unityProject{0x010000};
inline constexpr ProjectMarkers ProjectMarkers::composer{0x020000};
inline constexpr ProjectMarkers ProjectMarkers::credentialFile{0x040000};
inline constexpr ProjectMarkers ProjectMarkers::databaseFile{0x080000};
inline constexpr ProjectMarkers ProjectMarkers::cacheDirectoryTag{0x100000};
inline constexpr ProjectMarkers ProjectMarkers::nextJSConfig{0x200000};
inline constexpr ProjectMarkers ProjectMarkers::anyProject{0x233FFF};

constexpr NodeFlags ProjectMarkers::propagatingFlags() const {
    NodeFlags flags;
    if (contains(credentialFile))
        flags.insert(NodeFlags::containsCredentials);
    if (contains(sourceControl))
        flags.insert(NodeFlags::containsSourceControl);
    if (contains(databaseFile))
        flags.insert(NodeFlags::containsDatabase);
    return flags;
}

static_assert(sizeof(ProjectMarkers) == 4 && std::is_trivially_copyable_v<ProjectMarkers>);

} // namespace sorvik

template <> struct std::hash<sorvik::ProjectMarkers> : sorvik::BitSetHash<sorvik::ProjectMarkers> {};
