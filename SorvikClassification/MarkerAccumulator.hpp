// Sums up what a folder holds (build files, repositories, credential and database files) from the
// names of its children as they are listed, and the node flags the folder passes to its ancestors.
// One accumulator per listed folder, owned by the thread that lists it.
#pragma once

#include "SorvikCore/NodeFlags.hpp"
#include "SorvikCore/ProjectMarkers.hpp"

#include <string_view>

namespace sorvik {

struct MarkerAccumulator {
    ProjectMarkers markers;
    bool sawAssets = false;          // a child folder "assets", any letter case
    bool sawProjectSettings = false; // a child folder "projectsettings", any letter case

    // Names longer than 64 bytes are ignored. `isDirectory` is true for folders and packages.
    void observe(std::string_view name, bool isDirectory);

    // Credential files, source control and databases; no other marker reaches the ancestors.
    static NodeFlags propagatingFlags(ProjectMarkers markers) { return markers.propagatingFlags(); }

    bool operator==(const MarkerAccumulator&) const = default;
};

} // namespace sorvik
