// A value limited to a closed range: first raised to the lower bound, then cut to the upper one.
#pragma once

#include <algorithm>

namespace sorvik {

template <class T> constexpr T clamped(const T& value, const T& lower, const T& upper) {
    return std::min(std::max(value, lower), upper);
}

} // namespace sorvik
