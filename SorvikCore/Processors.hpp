// How many processors this process may run on.
#pragma once

#include <cstdint>

namespace sorvik {

// The processors in this process's affinity mask; 1 when it cannot be read.
std::int64_t availableProcessors();

} // namespace sorvik
