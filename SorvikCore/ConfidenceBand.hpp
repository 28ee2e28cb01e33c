// A verdict's confidence in words.
#pragma once

#include "SorvikCore/EnumTable.hpp"
#include "SorvikCore/Json.hpp"

#include <optional>
#include <string_view>

namespace sorvik {

enum class ConfidenceBand { low, moderate, high };

inline constexpr EnumTable<ConfidenceBand, 3> confidenceBandTable{{"low", "moderate", "high"}};

constexpr std::string_view rawValue(ConfidenceBand band) {
    return confidenceBandTable.name(band);
}

// Exact, case-sensitive match of a case name.
constexpr std::optional<ConfidenceBand> confidenceBandFromRawValue(std::string_view text) {
    return confidenceBandTable.parse(text);
}

// Below 0.45 low, below 0.75 moderate, else high; a value that is no number falls into high.
constexpr ConfidenceBand confidenceBandForScore(double score) {
    if (score < 0.45)
        return ConfidenceBand::low;
    if (score < 0.75)
        return ConfidenceBand::moderate;
    return ConfidenceBand::high;
}

void to_json(Json& json, ConfidenceBand band);
void from_json(const Json& json, ConfidenceBand& band);

} // namespace sorvik
