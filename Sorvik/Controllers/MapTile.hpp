// One tile of the storage map: either a node tile, standing for one row of the focused folder, or
// the aggregate tile, standing for the rows that did not get a tile of their own. A plain value;
// equality and hashing take every field, and the identity is unique within a snapshot.
#pragma once

#include "SorvikCore/FileCategory.hpp"
#include "SorvikCore/NodeFlags.hpp"
#include "SorvikCore/NodeID.hpp"
#include "SorvikCore/NodeKind.hpp"
#include "SorvikCore/SafetyLevel.hpp"
#include "SorvikCore/ScanState.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sorvik {

struct MapTile {
    // The node a tile stands for, or none for the aggregate tile.
    struct Identity {
        std::optional<NodeID> node{};

        static Identity of(NodeID id) { return {id}; }
        static Identity others() { return {}; }
        bool isOthers() const { return !node; }

        friend bool operator==(const Identity&, const Identity&) = default;
    };

    // One child drawn inside a node tile.
    struct Inner {
        std::int64_t size = 0; // above 0
        FileCategory category = FileCategory::unknown;
        SafetyLevel safety = SafetyLevel::unknown;

        friend bool operator==(const Inner&, const Inner&) = default;
    };

    Identity identity{};
    std::string name{};
    std::int64_t size = 0;
    FileCategory category = FileCategory::unknown;
    // The category the map colours the tile with.
    FileCategory displayCategory = FileCategory::unknown;
    SafetyLevel safety = SafetyLevel::unknown;
    NodeKind kind = NodeKind::file;
    ScanState state = ScanState::complete;
    NodeFlags flags{};
    // A container's child count, else its file count; for the aggregate, the rows it stands for.
    std::int64_t itemCount = 0;
    // The largest children of a container, largest first.
    std::vector<Inner> inner{};

    bool isAggregate() const { return identity.isOthers(); }

    friend bool operator==(const MapTile&, const MapTile&) = default;
};

} // namespace sorvik

template <> struct std::hash<sorvik::MapTile::Identity> {
    std::size_t operator()(const sorvik::MapTile::Identity& identity) const noexcept;
};

template <> struct std::hash<sorvik::MapTile::Inner> {
    std::size_t operator()(const sorvik::MapTile::Inner& inner) const noexcept;
};

template <> struct std::hash<sorvik::MapTile> {
    std::size_t operator()(const sorvik::MapTile& tile) const noexcept;
};
