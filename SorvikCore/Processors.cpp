/*
 * Counts the bits of the calling thread's affinity mask, which pid 0 selects.
 */
#include "SorvikCore/Processors.hpp"

#include <sched.h>

namespace sorvik {

std::int64_t availableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof(set), &set) != 0)
        return 1;
    return CPU_COUNT(&set);
}

} // namespace sorvik
