// One listed entry on its way into the scan tree, as the scanning engine describes it.
#pragma once

#include "SorvikCore/CompactClassification.hpp"
#include "SorvikCore/NodeFlags.hpp"
#include "SorvikCore/ScanState.hpp"

#include <cstdint>
#include <string_view>

namespace sorvik {

struct NodeInsertion {
    // Not owned: the bytes stay with the caller until the listing is inserted, so that a scan
    // reuses one buffer for the names of every folder.
    std::string_view name;
    NodeFlags flags;
    // Pending for a directory still to be listed; any other state for an entry that is final.
    ScanState state = ScanState::complete;
    std::int64_t logicalSize = 0; // 0 for a further link of a file already counted, and for a folder
    // Likewise for a further link; a folder's own blocks, which its total and every total above hold.
    std::int64_t allocatedSize = 0;
    double modified = 0; // seconds since 2001; 0 is unknown
    double accessed = 0;
    double created = 0;
    std::uint64_t fileIdentifier = 0;
    CompactClassification classification;

    bool isDirectory() const { return flags.contains(NodeFlags::directory); }
};

} // namespace sorvik
