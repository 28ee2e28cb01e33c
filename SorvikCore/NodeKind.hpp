// What sort of file-system object a node is. Written to JSON as its case name.
#pragma once

#include "SorvikCore/EnumTable.hpp"
#include "SorvikCore/Json.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace sorvik {

enum class NodeKind : std::uint8_t {
    directory,    // an ordinary folder
    file,         // a regular file, or any entry that is neither folder nor link
    package,      // a folder presented as one item
    symbolicLink, // never followed
    smallItems,   // a synthetic node standing for a group of small entries
};

inline constexpr EnumTable<NodeKind, 5> nodeKindTable{
    {"directory", "file", "package", "symbolicLink", "smallItems"}};

constexpr std::string_view rawValue(NodeKind kind) {
    return nodeKindTable.name(kind);
}

// Exact, case-sensitive match of a case name.
constexpr std::optional<NodeKind> nodeKindFromRawValue(std::string_view text) {
    return nodeKindTable.parse(text);
}

// Folders and packages hold children; a small-items group stands for entries but holds none.
constexpr bool isContainer(NodeKind kind) {
    return kind == NodeKind::directory || kind == NodeKind::package;
}

void to_json(Json& json, NodeKind kind);
void from_json(const Json& json, NodeKind& kind);

} // namespace sorvik
