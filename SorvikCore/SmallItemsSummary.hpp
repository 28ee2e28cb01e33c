// A group of small files that the scan tree shows as one node.
#pragma once

#include "SorvikCore/CompactClassification.hpp"

#include <cstdint>

namespace sorvik {

struct SmallItemsSummary {
    std::int64_t count = 0; // a group of none adds no node
    std::int64_t logicalSize = 0;
    std::int64_t allocatedSize = 0;
    double newestModified = 0; // seconds since 2001; 0 is unknown
    CompactClassification classification;
};

} // namespace sorvik
