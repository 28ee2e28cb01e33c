// The case names of an enumeration whose cases are numbered from 0 in declaration order.
#pragma once

#include "SorvikCore/DecodingError.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace sorvik {

template <class E, std::size_t N> struct EnumTable {
    std::array<std::string_view, N> names;

    constexpr std::string_view name(E value) const { return names[static_cast<std::size_t>(value)]; }

    // Exact, case-sensitive match of a case name.
    constexpr std::optional<E> parse(std::string_view text) const {
        for (std::size_t i = 0; i < N; ++i)
            if (names[i] == text)
                return static_cast<E>(i);
        return std::nullopt;
    }

    E decode(std::string_view text) const {
        if (const auto value = parse(text))
            return *value;
        throw DecodingError("unknown case \"" + std::string(text) + "\"");
    }

    static constexpr std::array<E, N> allCases() {
        std::array<E, N> cases{};
        for (std::size_t i = 0; i < N; ++i)
            cases[i] = static_cast<E>(i);
        return cases;
    }
};

} // namespace sorvik
