// What the overview shows of the suggestions: whether they are being worked out, and their three
// totals.
#pragma once

#include <cstdint>

namespace sorvik {

struct SuggestionsSummary {
    bool isComputing = false;
    std::int64_t reclaimableBytes = 0;
    std::int64_t safeReclaimableBytes = 0;
    std::int64_t needsReviewCount = 0;

    bool operator==(const SuggestionsSummary&) const = default;
};

} // namespace sorvik
