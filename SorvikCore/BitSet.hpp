// The shared algebra of the small flag words (node flags, classification traits, project markers):
// a value wrapping its raw unsigned integer, compared and hashed by that integer, and written to
// JSON as the bare number.
#pragma once

#include "SorvikCore/Json.hpp"

#include <concepts>
#include <functional>
#include <initializer_list>

namespace sorvik {

template <class Set, std::unsigned_integral Raw> struct BitSet {
    using RawValue = Raw;

    Raw rawValue = 0;

    constexpr BitSet() = default;
    constexpr explicit BitSet(Raw raw) : rawValue(raw) {}
    // The union of the members.
    constexpr BitSet(std::initializer_list<Set> members) {
        for (const Set member : members)
            rawValue |= member.rawValue;
    }

    constexpr bool isEmpty() const { return rawValue == 0; }
    // Every bit of `other` is present (the empty set is contained in every set).
    constexpr bool contains(Set other) const { return (rawValue & other.rawValue) == other.rawValue; }
    constexpr bool isSubset(Set other) const { return (rawValue & ~other.rawValue) == 0; }
    constexpr bool isSuperset(Set other) const { return contains(other); }
    constexpr bool isDisjoint(Set other) const { return (rawValue & other.rawValue) == 0; }

    constexpr void insert(Set other) { rawValue |= other.rawValue; }
    constexpr void remove(Set other) { rawValue &= static_cast<Raw>(~other.rawValue); }

    friend constexpr Set operator|(Set a, Set b) { return Set(static_cast<Raw>(a.rawValue | b.rawValue)); }
    friend constexpr Set operator&(Set a, Set b) { return Set(static_cast<Raw>(a.rawValue & b.rawValue)); }
    friend constexpr Set operator^(Set a, Set b) { return Set(static_cast<Raw>(a.rawValue ^ b.rawValue)); }
    // Subtraction: the bits of `a` that are not in `b`.
    friend constexpr Set operator-(Set a, Set b) { return Set(static_cast<Raw>(a.rawValue & ~b.rawValue)); }
    friend constexpr Set& operator|=(Set& a, Set b) { return a = a | b; }
    friend constexpr Set& operator&=(Set& a, Set b) { return a = a & b; }
    friend constexpr Set& operator^=(Set& a, Set b) { return a = a ^ b; }
    friend constexpr Set& operator-=(Set& a, Set b) { return a = a - b; }

    friend constexpr bool operator==(const BitSet&, const BitSet&) = default;

    friend void to_json(Json& json, Set set) { json = set.rawValue; }
    // Any number of the raw width is accepted, unknown bits included; anything else fails.
    friend void from_json(const Json& json, Set& set) { set = Set(json::decode<Raw>(json)); }
};

// Hashes a bit set by its raw value.
template <class Set> struct BitSetHash {
    std::size_t operator()(Set set) const noexcept {
        return std::hash<typename Set::RawValue>{}(set.rawValue);
    }
};

} // namespace sorvik
