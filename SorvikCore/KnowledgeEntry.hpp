// One curated statement of a knowledge pack about a kind of location on disk: what it is for, how
// safely it may be removed and under which conditions, which sources back that, and for which
// versions it was verified.
#pragma once

#include "SorvikCore/Date.hpp"
#include "SorvikCore/EvidenceTier.hpp"
#include "SorvikCore/FileCategory.hpp"
#include "SorvikCore/Json.hpp"
#include "SorvikCore/KnowledgeContentKind.hpp"
#include "SorvikCore/KnowledgeRequirement.hpp"
#include "SorvikCore/KnowledgeStatus.hpp"
#include "SorvikCore/Regenerability.hpp"
#include "SorvikCore/SafetyLevel.hpp"
#include "SorvikCore/SourceReference.hpp"
#include "SorvikCore/Uuid.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sorvik {

class KnowledgeEntry {
public:
    // Whole days after its last verification from which an entry counts as stale.
    static constexpr std::int64_t staleAfterDays = 545;

    struct Fields {
        Uuid id{};
        std::string pattern{};
        std::optional<std::string> applicationIdentifier{};
        FileCategory category = FileCategory::unknown;
        std::string purposeSummary{};
        std::vector<std::string> safetyConditions{};
        std::vector<std::string> contraindications{};
        double confidence = 0;
        SafetyLevel maximumRecommendedSafetyLevel = SafetyLevel::unknown;
        std::vector<SourceReference> sources{};
        Date lastVerifiedAt{};
        std::vector<std::string> macOSVersions{};
        std::vector<std::string> applicationVersions{};
        KnowledgeStatus status = KnowledgeStatus::verified;
        std::string title{};
        KnowledgeContentKind contentKind = KnowledgeContentKind::mixed;
        bool appliesToDescendants = false;
        std::optional<std::string> creator{};
        Regenerability regenerability = Regenerability::onDemand;
        std::vector<KnowledgeRequirement> requirements{};

        friend bool operator==(const Fields&, const Fields&) = default;
    };

    KnowledgeEntry() = default;
    // Clamps the confidence to 0...1 (a value that is no number counts as 0); stores the rest.
    explicit KnowledgeEntry(Fields fields);

    const Fields& fields() const { return fields_; }
    const Uuid& id() const { return fields_.id; }
    const std::string& pattern() const { return fields_.pattern; }
    const std::optional<std::string>& applicationIdentifier() const { return fields_.applicationIdentifier; }
    FileCategory category() const { return fields_.category; }
    const std::string& purposeSummary() const { return fields_.purposeSummary; }
    const std::vector<std::string>& safetyConditions() const { return fields_.safetyConditions; }
    const std::vector<std::string>& contraindications() const { return fields_.contraindications; }
    double confidence() const { return fields_.confidence; }
    SafetyLevel maximumRecommendedSafetyLevel() const { return fields_.maximumRecommendedSafetyLevel; }
    const std::vector<SourceReference>& sources() const { return fields_.sources; }
    Date lastVerifiedAt() const { return fields_.lastVerifiedAt; }
    const std::vector<std::string>& macOSVersions() const { return fields_.macOSVersions; }
    const std::vector<std::string>& applicationVersions() const { return fields_.applicationVersions; }
    KnowledgeStatus status() const { return fields_.status; }
    const std::string& title() const { return fields_.title; }
    KnowledgeContentKind contentKind() const { return fields_.contentKind; }
    bool appliesToDescendants() const { return fields_.appliesToDescendants; }
    const std::optional<std::string>& creator() const { return fields_.creator; }
    Regenerability regenerability() const { return fields_.regenerability; }
    const std::vector<KnowledgeRequirement>& requirements() const { return fields_.requirements; }

    // Sources of the three documentation tiers, in their order.
    std::vector<SourceReference> documentedSources() const;
    // Sources of the community tiers and of inference, in their order.
    std::vector<SourceReference> communityOrInferredSources() const;
    // Distinct publishing places among all sources, and among the community or inferred ones.
    std::size_t independentSourceCount() const;
    std::size_t independentCommunitySourceCount() const;
    bool isCommunityOnly() const;

    // The strongest documented tier; without documentation, what the number of independent
    // community places supports, whatever tier those sources claim.
    EvidenceTier effectiveTier() const;
    // The recommended maximum raised to the floors of the effective tier and of the content kind.
    SafetyLevel effectiveMaximumSafetyLevel() const;

    // Whole days from the last verification to now; 0 for a verification in the future.
    std::int64_t daysSinceVerification(Date now) const;
    bool isStale(Date now) const;
    // "Last verified" with the date in the user's locale.
    std::string lastVerifiedText() const;

    friend bool operator==(const KnowledgeEntry&, const KnowledgeEntry&) = default;

private:
    Fields fields_;
};

// Lenient for the lists, the status, the regenerability and the descendants flag; the safety
// level is read as a case name in any letter case or as its number, and written as its case name.
void to_json(Json& json, const KnowledgeEntry& entry);
void from_json(const Json& json, KnowledgeEntry& entry);

} // namespace sorvik
