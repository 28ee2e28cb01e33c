// How strong the backing of a knowledge statement is, strongest first: the declaration order is the
// strength order that every comparison of tiers uses.
#pragma once

#include "SorvikCore/EnumTable.hpp"
#include "SorvikCore/Json.hpp"
#include "SorvikCore/SafetyLevel.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sorvik {

enum class EvidenceTier {
    officialDocumentation,
    vendorDocumentation,
    openSourceDocumentation,
    communityConsensus,
    singleCommunityReport,
    modelInference,
};

inline constexpr EnumTable<EvidenceTier, 6> evidenceTierTable{{
    "officialDocumentation",
    "vendorDocumentation",
    "openSourceDocumentation",
    "communityConsensus",
    "singleCommunityReport",
    "modelInference",
}};

constexpr std::string_view rawValue(EvidenceTier tier) {
    return evidenceTierTable.name(tier);
}

// Exact, case-sensitive match of a case name.
constexpr std::optional<EvidenceTier> evidenceTierFromRawValue(std::string_view text) {
    return evidenceTierTable.parse(text);
}

// Position in the strength order, 1 (strongest) to 6.
int rank(EvidenceTier tier);
bool isDocumented(EvidenceTier tier);
bool isCommunity(EvidenceTier tier);
// The confidence weight of a statement backed by this tier.
double weight(EvidenceTier tier);
// The least strict level an entry backed by this tier may recommend.
SafetyLevel safetyFloor(EvidenceTier tier);
std::string title(EvidenceTier tier);
std::string shortTitle(EvidenceTier tier);
std::string summary(EvidenceTier tier);
std::string_view symbolName(EvidenceTier tier);

EvidenceTier stronger(EvidenceTier a, EvidenceTier b);
// The strongest tier of the sequence; none when it is empty.
std::optional<EvidenceTier> strongest(std::span<const EvidenceTier> tiers);

void to_json(Json& json, EvidenceTier tier);
void from_json(const Json& json, EvidenceTier& tier);

} // namespace sorvik
