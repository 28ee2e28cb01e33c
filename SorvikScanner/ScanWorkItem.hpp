// One folder waiting to be listed by the scan engine, with what its listing needs to classify the
// entries: where it lies, its own classification, what it inherits and the markers beside it.
#pragma once

#include "SorvikClassification/ClassificationLocation.hpp"
#include "SorvikCore/CompactClassification.hpp"
#include "SorvikCore/NodeID.hpp"
#include "SorvikCore/NodeKind.hpp"
#include "SorvikCore/ProjectMarkers.hpp"
#include "SorvikScanner/FileSystemIdentity.hpp"

#include <optional>
#include <string>

namespace sorvik {

struct ScanWorkItem {
    NodeID nodeID;
    std::string path; // normalised and absolute
    ClassificationLocation location;
    NodeKind kind = NodeKind::directory; // directory or package
    // Computed when the parent was listed; for a scan root, from its ancestors.
    CompactClassification classification = CompactClassification::unclassified;
    // From the nearest ancestor whose rule covers its contents, and that ancestor's path.
    std::optional<CompactClassification> inherited;
    std::optional<std::string> inheritedFromPath;
    ProjectMarkers parentMarkers;
    // What the folder was when its parent was listed; none across a volume boundary, where the
    // listing checks nothing.
    std::optional<FileSystemIdentity> identity;
};

} // namespace sorvik
