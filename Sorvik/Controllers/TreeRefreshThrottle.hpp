// When a running scan's tree is published to its readers: only after it changed, and at most once a
// second, because the explorer, map and table rebuild on every publication. A change held back is
// published by a later poll once the second has passed.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace sorvik {

class TreeRefreshThrottle {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr Clock::duration interval = std::chrono::seconds(1);

    // Whether the tree at `generation` is to be published at `now`; when it is, the generation and
    // the instant are remembered.
    bool shouldPublish(std::uint64_t generation, Clock::time_point now);

private:
    std::optional<Clock::time_point> lastRefresh_; // none: the distant past
    std::uint64_t publishedGeneration_ = 0;
};

} // namespace sorvik
