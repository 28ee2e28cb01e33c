// How far a real cleanup run has got: items processed so far out of the planned items.
#pragma once

#include <cstddef>

namespace sorvik {

struct ExecutionProgress {
    std::size_t completed = 0;
    std::size_t total = 0;

    friend bool operator==(const ExecutionProgress&, const ExecutionProgress&) = default;
};

} // namespace sorvik
