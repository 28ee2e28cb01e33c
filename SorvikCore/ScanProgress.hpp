// A snapshot of a running scan for the progress panels. Rebuilt on each request; never stored.
#pragma once

#include "SorvikCore/CategoryAggregate.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sorvik {

struct ScanProgress {
    std::int64_t filesDiscovered = 0;
    std::int64_t directoriesDiscovered = 0;
    std::int64_t directoriesPending = 0; // folders whose listing is not finished yet
    std::int64_t logicalBytes = 0;
    std::int64_t allocatedBytes = 0;
    std::string currentPath;
    std::int64_t issueCount = 0; // failures only; the note kinds are not counted
    double elapsed = 0;          // seconds since the scan started
    // Share done, 0 to 1, measured against an earlier scan of the same root; absent without one.
    std::optional<double> estimatedFraction;
    std::vector<CategoryAggregate> topCategories; // largest first, at most 8

    // A float that is not a number equals nothing, so such a snapshot never equals another.
    friend bool operator==(const ScanProgress&, const ScanProgress&) = default;
};

} // namespace sorvik
