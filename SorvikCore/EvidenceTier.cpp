/*
 * Answers questions about a tier in two ways. Weight, icon and texts come from a constant table
 * indexed by the tier's numeric value, while rank, grouping and comparison work on that value
 * directly. Both depend on the declaration order of the enumeration, so a tier that is added or
 * moved affects the table and the comparisons together.
 */
#include "SorvikCore/EvidenceTier.hpp"

#include "SorvikCore/L10n.hpp"

#include <algorithm>

namespace sorvik {

namespace {

struct Traits {
    double weight;
    std::string_view symbol;
    std::string_view titleKey, titleText;
    std::string_view shortKey, shortText;
    std::string_view summaryKey, summaryText;
};

// Row n belongs to the tier with value n, because of() indexes without a search. The weights fall
// from row to row, in step with the strength order.
constexpr Traits traits[] = {
    {1.0, "checkmark.seal", "evidenceTier.official.title", "Apple or system documentation",
     "evidenceTier.official.short", "Apple docs", "evidenceTier.official.summary",
     "From Apple's documentation."},
    {0.95, "building.2", "evidenceTier.vendor.title", "Developer documentation", "evidenceTier.vendor.short",
     "Vendor docs", "evidenceTier.vendor.summary", "From the app maker's own documentation."},
    {0.9, "chevron.left.forwardslash.chevron.right", "evidenceTier.openSource.title",
     "Open-source project documentation", "evidenceTier.openSource.short", "Project docs",
     "evidenceTier.openSource.summary", "From the project's own documentation."},
    {0.7, "person.2", "evidenceTier.consensus.title", "Several community reports",
     "evidenceTier.consensus.short", "Community", "evidenceTier.consensus.summary",
     "Several independent discussions agree. Not confirmed by official documentation."},
    {0.5, "person", "evidenceTier.single.title", "One community report", "evidenceTier.single.short",
     "Single report", "evidenceTier.single.summary",
     "One community discussion only. Not confirmed by official documentation."},
    {0.3, "lightbulb", "evidenceTier.inference.title", "Sorvik inference \u2014 no source cited",
     "evidenceTier.inference.short", "Inferred", "evidenceTier.inference.summary",
     "Sorvik worked this out from its own rules."},
};

const Traits& of(EvidenceTier tier) {
    return traits[static_cast<std::size_t>(tier)];
}

} // namespace

// A lower rank means stronger backing: officialDocumentation has value 0 and rank 1,
// modelInference value 5 and rank 6.
int rank(EvidenceTier tier) {
    return static_cast<int>(tier) + 1;
}

// Relies on the documentation tiers being declared first; a tier inserted before
// openSourceDocumentation would count as documented too.
bool isDocumented(EvidenceTier tier) {
    return tier <= EvidenceTier::openSourceDocumentation;
}

// modelInference is neither community nor documented, so the two tests are not opposites.
bool isCommunity(EvidenceTier tier) {
    return tier == EvidenceTier::communityConsensus || tier == EvidenceTier::singleCommunityReport;
}

double weight(EvidenceTier tier) {
    return of(tier).weight;
}

// Community reports and inference share the stricter floor, so several agreeing reports still give
// reviewRequired.
SafetyLevel safetyFloor(EvidenceTier tier) {
    return isDocumented(tier) ? SafetyLevel::safe : SafetyLevel::reviewRequired;
}

std::string title(EvidenceTier tier) {
    return L10n::string(of(tier).titleKey, of(tier).titleText);
}

std::string shortTitle(EvidenceTier tier) {
    return L10n::string(of(tier).shortKey, of(tier).shortText);
}

std::string summary(EvidenceTier tier) {
    return L10n::string(of(tier).summaryKey, of(tier).summaryText);
}

std::string_view symbolName(EvidenceTier tier) {
    return of(tier).symbol;
}

// The smaller value is the stronger tier, hence the minimum: vendorDocumentation (1) wins over
// singleCommunityReport (4).
EvidenceTier stronger(EvidenceTier a, EvidenceTier b) {
    return std::min(a, b);
}

std::optional<EvidenceTier> strongest(std::span<const EvidenceTier> tiers) {
    // For an empty range min_element returns the end iterator, which must not be dereferenced
    // below.
    if (tiers.empty())
        return std::nullopt;
    return *std::min_element(tiers.begin(), tiers.end());
}

void to_json(Json& json, EvidenceTier tier) {
    json = rawValue(tier);
}

void from_json(const Json& json, EvidenceTier& tier) {
    tier = evidenceTierTable.decode(json::decode<std::string>(json));
}

} // namespace sorvik
