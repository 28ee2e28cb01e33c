// The identifier of a node inside one scan tree: its position in the tree's arrays, so the
// identifiers of a tree are dense from 0 and a lower one was created earlier.
#pragma once

#include "SorvikCore/Json.hpp"

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace sorvik {

struct NodeID {
    std::uint32_t rawValue = 0;

    // The raw value that is never a node: it stands for "no node" (no parent) in stored rows.
    static constexpr std::uint32_t absentRawValue = 0xFFFFFFFF;
    // The scan root, always the first node of a tree.
    static const NodeID root;

    constexpr NodeID() = default;
    constexpr explicit NodeID(std::uint32_t raw) : rawValue(raw) {}

    // Converts a position or count taken from a tree. A value outside 0...4294967295 is a fault
    // of the caller and throws std::out_of_range; it is never wrapped or clamped.
    template <std::integral Integer> static constexpr NodeID checked(Integer value) {
        if (!std::in_range<std::uint32_t>(value))
            throw std::out_of_range("node identifier out of range: " + std::to_string(value));
        return NodeID(static_cast<std::uint32_t>(value));
    }

    // An optional identifier in its stored form, and back.
    static constexpr std::uint32_t storedRawValue(std::optional<NodeID> id) {
        return id ? id->rawValue : absentRawValue;
    }
    static constexpr std::optional<NodeID> fromStoredRawValue(std::uint32_t raw) {
        return raw == absentRawValue ? std::nullopt : std::optional<NodeID>(NodeID(raw));
    }

    // "#" and the decimal raw value, for example "#0".
    std::string description() const { return "#" + std::to_string(rawValue); }

    friend constexpr bool operator==(const NodeID&, const NodeID&) = default;
    friend constexpr auto operator<=>(const NodeID&, const NodeID&) = default;
};

inline constexpr NodeID NodeID::root{0};

static_assert(sizeof(NodeID) == 4 && std::is_trivially_copyable_v<NodeID>);

void to_json(Json& json, const NodeID& id);
void from_json(const Json& json, NodeID& id);

} // namespace sorvik

template <> struct std::hash<sorvik::NodeID> {
    std::size_t operator()(sorvik::NodeID id) const noexcept {
        return std::hash<std::uint32_t>{}(id.rawValue);
    }
};
