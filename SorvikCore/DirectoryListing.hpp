// The result of listing one directory, inserted into the scan tree in one step.
#pragma once

#include "SorvikCore/CompactClassification.hpp"
#include "SorvikCore/NodeFlags.hpp"
#include "SorvikCore/NodeID.hpp"
#include "SorvikCore/NodeInsertion.hpp"
#include "SorvikCore/ProjectMarkers.hpp"
#include "SorvikCore/SmallItemsSummary.hpp"

#include <cstdint>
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
    // Entries the listing named but that could not be examined, by the kind the listing gave them;
    // they are not among the entries. The directory was read in part: it ends partial rather than
    // complete, and counts them as files or folders, so that its totals are lower bounds.
    std::int32_t unexaminedFiles = 0;
    std::int32_t unexaminedFolders = 0;

    bool incomplete() const { return unexaminedFiles != 0 || unexaminedFolders != 0; }
};

} // namespace sorvik
