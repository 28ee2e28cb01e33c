/*
 * Writes a confidence band as its case name and reads it back through the same table.
 */
#include "SorvikCore/ConfidenceBand.hpp"

namespace sorvik {

void to_json(Json& json, ConfidenceBand band) {
    json = rawValue(band);
}

void from_json(const Json& json, ConfidenceBand& band) {
    band = confidenceBandTable.decode(json::decode<std::string>(json));
}

} // namespace sorvik
