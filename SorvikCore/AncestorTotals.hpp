// What one listing adds to every folder above it: its sizes and counts, its newest time and the
// flags its folder passes up.
#pragma once

#include "SorvikCore/NodeFlags.hpp"
#include "SorvikCore/ScanTreeStorage.hpp"

#include <cstdint>

namespace sorvik {

struct AncestorTotals {
    std::int64_t logical = 0;
    std::int64_t allocated = 0;
    std::int64_t files = 0;
    std::int64_t directories = 0;
    double newest = 0;
    NodeFlags flags;

    // Sizes and counts are never negative, so a sum saturates where adding each part would.
    void add(const AncestorTotals& other) {
        logical = saturatingAdd(logical, other.logical);
        allocated = saturatingAdd(allocated, other.allocated);
        files = saturatingAdd(files, other.files);
        directories = saturatingAdd(directories, other.directories);
        newest = laterTime(newest, other.newest);
        flags |= other.flags;
    }
};

} // namespace sorvik
