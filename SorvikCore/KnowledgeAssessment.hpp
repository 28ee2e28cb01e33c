// What the knowledge base concluded about one item: the entries that matched it, graded, the
// conflicts it found and the texts that explain the outcome. Stored as given; the knowledge base
// works the values out.
#pragma once

#include "SorvikCore/EnumTable.hpp"
#include "SorvikCore/EvidenceTier.hpp"
#include "SorvikCore/Json.hpp"
#include "SorvikCore/KnowledgeEntry.hpp"
#include "SorvikCore/KnowledgeRequirement.hpp"
#include "SorvikCore/SourceReference.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvik {

struct KnowledgeAssessment {
    // How a version found on this machine relates to the versions an entry was verified for.
    enum class VersionApplicability { applies, notVerifiedForThisVersion, versionUnknown };

    struct Match {
        KnowledgeEntry entry{};
        EvidenceTier tier = EvidenceTier::modelInference;
        std::int64_t independentSourceCount = 0;
        std::int64_t independentCommunitySourceCount = 0;
        std::int64_t daysSinceVerification = 0;
        bool isStale = false;
        VersionApplicability macOSApplicability = VersionApplicability::applies;
        VersionApplicability applicationApplicability = VersionApplicability::applies;
        std::vector<KnowledgeRequirement> unmetRequirements{};
        // The folder above the item that the entry matched; absent for a direct match.
        std::optional<std::string> matchedAncestorPath{};
        bool isPrimary = false;

        const Uuid& id() const { return entry.id(); }

        friend bool operator==(const Match&, const Match&) = default;
    };

    struct Conflict {
        enum class Kind {
            betweenEntries,
            withBuiltInRule,
            withLocalEvidence,
            disputedEntry,
            withUserFeedback
        };

        Kind kind = Kind::betweenEntries;
        std::string summary{};
        std::vector<std::string> claims{};

        // The kind's case name, "|" and the summary.
        std::string id() const;

        friend bool operator==(const Conflict&, const Conflict&) = default;
    };

    std::string packIdentifier{};
    std::int64_t packVersion = 0;
    std::vector<Match> matches{};
    std::vector<Conflict> conflicts{};
    EvidenceTier tier = EvidenceTier::modelInference;
    bool isCommunityInformed = false;
    bool isCommunityOnly = false;
    std::string headline{};
    std::string uncertaintyExplanation{};
    std::vector<std::string> notes{};
    bool tightenedSafety = false;
    bool recognizedUnknownItem = false;

    // The first match marked primary, else the first match; null without matches.
    const Match* primaryMatch() const;
    // Every source of the matched entries once (by id, first seen wins), strongest tier first and
    // by publisher within a tier.
    std::vector<SourceReference> distinctSources() const;
    std::size_t independentSourceCount() const;
    // Distinct places among the community sources only; inference does not count here.
    std::size_t independentCommunitySourceCount() const;
    bool hasConflicts() const { return !conflicts.empty(); }

    friend bool operator==(const KnowledgeAssessment&, const KnowledgeAssessment&) = default;
};

inline constexpr EnumTable<KnowledgeAssessment::VersionApplicability, 3> versionApplicabilityTable{
    {"applies", "notVerifiedForThisVersion", "versionUnknown"}};

inline constexpr EnumTable<KnowledgeAssessment::Conflict::Kind, 5> conflictKindTable{
    {"betweenEntries", "withBuiltInRule", "withLocalEvidence", "disputedEntry", "withUserFeedback"}};

constexpr std::string_view rawValue(KnowledgeAssessment::VersionApplicability applicability) {
    return versionApplicabilityTable.name(applicability);
}

// Exact, case-sensitive match of a case name.
constexpr std::optional<KnowledgeAssessment::VersionApplicability>
versionApplicabilityFromRawValue(std::string_view text) {
    return versionApplicabilityTable.parse(text);
}

constexpr std::string_view rawValue(KnowledgeAssessment::Conflict::Kind kind) {
    return conflictKindTable.name(kind);
}

// Exact, case-sensitive match of a case name.
constexpr std::optional<KnowledgeAssessment::Conflict::Kind> conflictKindFromRawValue(std::string_view text) {
    return conflictKindTable.parse(text);
}

// Why the information may not fit the version in use; none when it applies.
std::optional<std::string> explanation(KnowledgeAssessment::VersionApplicability applicability);
std::string title(KnowledgeAssessment::Conflict::Kind kind);

// Every key is required except "matchedAncestorPath".
void to_json(Json& json, KnowledgeAssessment::VersionApplicability applicability);
void from_json(const Json& json, KnowledgeAssessment::VersionApplicability& applicability);
void to_json(Json& json, KnowledgeAssessment::Conflict::Kind kind);
void from_json(const Json& json, KnowledgeAssessment::Conflict::Kind& kind);
void to_json(Json& json, const KnowledgeAssessment::Match& match);
void from_json(const Json& json, KnowledgeAssessment::Match& match);
void to_json(Json& json, const KnowledgeAssessment::Conflict& conflict);
void from_json(const Json& json, KnowledgeAssessment::Conflict& conflict);
void to_json(Json& json, const KnowledgeAssessment& assessment);
void from_json(const Json& json, KnowledgeAssessment& assessment);

} // namespace sorvik
