// The result of listing one directory, inserted into the scan tree in one step.
#pragma once

#include "SorvikCore/CompactClassification.hpp"
#include "SorvikCore/NodeFlags.hpp"
#include "SorvikCore/NodeID.hpp"
#include "SorvikCore/NodeInsertion.hpp"
#include "SorvikCore/ProjectMarkers.hpp"
#include "SorvikCore/SmallItemsSummary.hpp"

#include <optional>
#include <vector>

namespace sorvik {

struct DirectoryListing {
    NodeID directory;
    std::vector<NodeInsertion> entries; // in listing order
    std::vector<SmallItemsSummary> smallItems;
    ProjectMarkers markers;     // found among the entries; replaces the directory's markers
    NodeFlags propagatingFlags; // only NodeFlags::propagating is taken, up to the root
    std::optional<CompactClassification> refinedClassification; // replaces the directory's own
    // An entry of the directory could not be examined and is not among the entries: the directory
    // was read in part, and ends partial rather than complete.
    bool incomplete = false;
};

} // namespace sorvik
