/*
 * Stores a risk band in JSON as its case name and decodes it through the same table.
 */
#include "SorvikCore/RiskBand.hpp"

namespace sorvik {

void to_json(Json& json, RiskBand band) {
    json = rawValue(band);
}

void from_json(const Json& json, RiskBand& band) {
    band = riskBandTable.decode(json::decode<std::string>(json));
}

} // namespace sorvik
