/*
 * Works out a plan's figures from its planned items on each call, so they follow changes to the
 * list; skipped items are left out.
 */
#include "SorvikCleanup/CleanupPlan.hpp"

#include <algorithm>

namespace sorvik {

std::int64_t CleanupPlan::totalBytes() const {
    std::int64_t total = 0;
    for (const auto& item : items)
        total += item.request.candidate().allocatedBytes();
    return total;
}

std::map<SafetyLevel, std::size_t> CleanupPlan::countsBySafety() const {
    std::map<SafetyLevel, std::size_t> counts;
    // A level's first item creates its count at zero before the increment.
    for (const auto& item : items)
        ++counts[item.request.candidate().safetyLevel()];
    return counts;
}

std::size_t CleanupPlan::activelyUsedCount() const {
    // The count comes back signed but never negative, so the cast keeps its value.
    return static_cast<std::size_t>(
        std::count_if(items.begin(), items.end(), [](const PlannedCleanupItem& item) {
            return item.request.candidate().appearsActivelyUsed();
        }));
}

} // namespace sorvik
