/*
 * Writes a node identifier to JSON as its bare number and reads it back.
 */
#include "SorvikCore/NodeID.hpp"

namespace sorvik {

void to_json(Json& json, const NodeID& id) {
    json = id.rawValue;
}

void from_json(const Json& json, NodeID& id) {
    id = NodeID(json::decode<std::uint32_t>(json));
}

} // namespace sorvik
