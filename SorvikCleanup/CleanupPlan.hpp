// What a cleanup will move, largest first, and what it will leave with a reason.
#pragma once

#include "SorvikCleanup/PlannedCleanupItem.hpp"
#include "SorvikCleanup/SkippedCleanupItem.hpp"
#include "SorvikCore/SafetyLevel.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace sorvik {

struct CleanupPlan {
    std::vector<PlannedCleanupItem> items; // largest allocated size first
    std::vector<SkippedCleanupItem> skipped;

    std::int64_t totalBytes() const;
    // Levels without a planned item are absent.
    std::map<SafetyLevel, std::size_t> countsBySafety() const;
    std::size_t activelyUsedCount() const;

    friend bool operator==(const CleanupPlan&, const CleanupPlan&) = default;
};

} // namespace sorvik
