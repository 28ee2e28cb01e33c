// How much removing an item could cost, in words.
#pragma once

#include "SorvikCore/EnumTable.hpp"
#include "SorvikCore/Json.hpp"

#include <optional>
#include <string_view>

namespace sorvik {

enum class RiskBand { minimal, moderate, elevated, severe };

inline constexpr EnumTable<RiskBand, 4> riskBandTable{{"minimal", "moderate", "elevated", "severe"}};

constexpr std::string_view rawValue(RiskBand band) {
    return riskBandTable.name(band);
}

// Exact, case-sensitive match of a case name.
constexpr std::optional<RiskBand> riskBandFromRawValue(std::string_view text) {
    return riskBandTable.parse(text);
}

// Below 0.25 minimal, below 0.55 moderate, below 0.8 elevated, else severe; a value that is no
// number falls into severe.
constexpr RiskBand riskBandForScore(double score) {
    if (score < 0.25)
        return RiskBand::minimal;
    if (score < 0.55)
        return RiskBand::moderate;
    if (score < 0.8)
        return RiskBand::elevated;
    return RiskBand::severe;
}

void to_json(Json& json, RiskBand band);
void from_json(const Json& json, RiskBand& band);

} // namespace sorvik
