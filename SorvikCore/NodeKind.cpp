/*
 * Keeps a node kind in JSON as its case name, translated through nodeKindTable.
 */
#include "SorvikCore/NodeKind.hpp"

#include <string>

namespace sorvik {

void to_json(Json& json, NodeKind kind) {
    json = rawValue(kind);
}

void from_json(const Json& json, NodeKind& kind) {
    kind = nodeKindTable.decode(json::decode<std::string>(json));
}

} // namespace sorvik
