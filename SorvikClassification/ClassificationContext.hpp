// Everything classification reads about one item: where it lies, what it is called, its kind,
// sizes, dates, the project markers beside and inside it, the verdict it inherits and a few
// download and ownership facts. Classification never looks at the disk.
#pragma once

#include "SorvikClassification/ClassificationLocation.hpp"
#include "SorvikCore/CompactClassification.hpp"
#include "SorvikCore/Date.hpp"
#include "SorvikCore/NodeFlags.hpp"
#include "SorvikCore/NodeKind.hpp"
#include "SorvikCore/ProjectMarkers.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sorvik {

struct ClassificationContext {
    ClassificationLocation location;
    std::string name;          // as listed
    std::string fileExtension; // lower-cased, derived from the name by the constructor
    NodeKind kind = NodeKind::file;
    NodeFlags flags;
    // A folder the scan could not open: nothing inside it was read, and its dates are its own.
    bool contentsUnread = false;
    // A folder the scan read in part: its dates, and the newest of what was read inside it, do not
    // tell when what it holds last changed.
    bool contentsPartlyUnread = false;
    std::int64_t logicalSize = 0;
    std::int64_t allocatedSize = 0;
    std::optional<Date> modified;
    std::optional<Date> newestModified; // the newest modification in a folder's subtree
    std::optional<Date> accessed;
    std::optional<Date> created;
    std::int64_t fileCount = 0;
    ProjectMarkers parentMarkers;             // found beside the item
    std::optional<ProjectMarkers> ownMarkers; // found among a listed folder's children
    std::optional<CompactClassification> inherited;
    std::optional<std::string> inheritedFromPath;
    std::optional<std::string> bundleIdentifier;
    std::optional<std::string> quarantineAgent;
    std::vector<std::string> downloadSources;

    // Without a name, the name is the last component of the location's path ("/" for the root).
    explicit ClassificationContext(
        ClassificationLocation location, std::optional<std::string> name = std::nullopt,
        NodeKind kind = NodeKind::file, NodeFlags flags = {}, std::int64_t logicalSize = 0,
        std::int64_t allocatedSize = 0, std::optional<Date> modified = std::nullopt,
        std::optional<Date> newestModified = std::nullopt, std::optional<Date> accessed = std::nullopt,
        std::optional<Date> created = std::nullopt, std::int64_t fileCount = 0,
        ProjectMarkers parentMarkers = {}, std::optional<ProjectMarkers> ownMarkers = std::nullopt,
        std::optional<CompactClassification> inherited = std::nullopt,
        std::optional<std::string> inheritedFromPath = std::nullopt,
        std::optional<std::string> bundleIdentifier = std::nullopt,
        std::optional<std::string> quarantineAgent = std::nullopt,
        std::vector<std::string> downloadSources = {});

    // The later of `modified` and `newestModified`.
    std::optional<Date> latestModification() const;

    // The name of the folder that holds the item.
    std::string parentName() const;
};

} // namespace sorvik
