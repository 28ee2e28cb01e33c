#include "Sorvik/Controllers/TreeRefreshThrottle.hpp"

namespace sorvik {

bool TreeRefreshThrottle::shouldPublish(std::uint64_t generation, Clock::time_point now) {
    if (generation == publishedGeneration_)
        return false;
    if (lastRefresh_ && now - *lastRefresh_ < interval)
        return false;
    lastRefresh_ = now;
    publishedGeneration_ = generation;
    return true;
}

} // namespace sorvik
