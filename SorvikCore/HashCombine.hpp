// Combines the hashes of a value's fields, in order, into one.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>

namespace sorvik {

template <class T> void hashCombine(std::size_t& seed, const T& value) {
    seed ^= std::hash<T>{}(value) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

// An absent value hashes apart from every present one.
template <class T> void hashCombine(std::size_t& seed, const std::optional<T>& value) {
    hashCombine(seed, value.has_value());
    if (value)
        hashCombine(seed, *value);
}

template <class... T> std::size_t hashValues(const T&... values) {
    std::size_t seed = 0;
    (hashCombine(seed, values), ...);
    return seed;
}

} // namespace sorvik
