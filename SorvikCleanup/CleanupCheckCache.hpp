// What the last plan of a review found of each item, kept for the next plan of the same review: a
// review changed by a few items, or by a few confirmations, reads only those from the disk again and
// sorts only those into place. Emptied, the next plan checks every item again. Used on one thread at
// a time.
#pragma once

#include "SorvikCleanup/CleanupRequestItem.hpp"
#include "SorvikCleanup/CleanupSkipReason.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace sorvik {

class CleanupPlanner;

class CleanupCheckCache {
public:
    void clear() { entries_.clear(); }

private:
    friend class CleanupPlanner;

    // What the per-item rules found of one request: its path's length in graphemes, which orders the
    // plan, and the first reason to keep the item where it is, or else its warnings.
    struct Check {
        std::size_t length = 0;
        bool ascii = true;
        std::optional<CleanupSkipReason> reason;
        std::vector<std::string> warnings;
    };
    struct Entry {
        CleanupRequestItem request;
        bool confirmed = false;
        Check check;
    };

    // Shortest path first, as the plan visits them.
    std::vector<Entry> entries_;
};

} // namespace sorvik
