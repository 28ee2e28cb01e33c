// The size of a processor cache line on the machines Sorvik runs on: data that different threads
// write, kept this far apart, does not move between processors with each other's writes.
#pragma once

#include <cstddef>

namespace sorvik {

inline constexpr std::size_t cacheLineSize = 64;

} // namespace sorvik
