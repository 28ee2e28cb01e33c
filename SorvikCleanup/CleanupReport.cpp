/*
 * Sums the allocated bytes of the moved entries alone; an empty list gives zero.
 */
#include "SorvikCleanup/CleanupReport.hpp"

namespace sorvik {

std::int64_t CleanupReport::movedBytes() const {
    std::int64_t total = 0;
    for (const auto& entry : moved)
        total += entry.allocatedBytes;
    return total;
}

} // namespace sorvik
