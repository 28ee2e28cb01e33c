/*
 * Derives source lists and counts from an assessment's matches, and converts the assessment to and
 * from JSON. distinctSources flattens the sources of the matched entries and drops repeated ids;
 * both counts start from that list and then collapse it further by independence key. None of this
 * is cached, so a change to the matches shows in the next call. Enumerations travel as case names
 * through the header's tables. Nested matches and conflicts are read by the same strict readers,
 * so one bad record fails the whole assessment.
 */
#include "SorvikCore/KnowledgeAssessment.hpp"

#include "SorvikCore/L10n.hpp"
#include "SorvikCore/Text.hpp"

#include <algorithm>
#include <unordered_set>

namespace sorvik {

namespace {

using Texts = std::vector<std::string>;

// Counts independence keys rather than sources: three sources of which two share a key give 2.
// With communityOnly set, sources of other tiers are skipped before their key is taken.
std::size_t distinctPlaces(const std::vector<SourceReference>& sources, bool communityOnly) {
    std::unordered_set<std::string> keys;
    for (const auto& source : sources)
        if (!communityOnly || isCommunity(source.tier))
            keys.insert(source.independenceKey());
    return keys.size();
}

} // namespace

// The claims take no part, so two conflicts of one kind with the same summary share an id even
// when their claims differ.
std::string KnowledgeAssessment::Conflict::id() const {
    return std::string(rawValue(kind)) + "|" + summary;
}

// The pointer leads into the matches vector, so it lasts only until that vector changes or the
// assessment goes away.
const KnowledgeAssessment::Match* KnowledgeAssessment::primaryMatch() const {
    if (matches.empty())
        return nullptr;
    const auto primary =
        std::find_if(matches.begin(), matches.end(), [](const Match& match) { return match.isPrimary; });
    return primary != matches.end() ? &*primary : &matches.front();
}

std::vector<SourceReference> KnowledgeAssessment::distinctSources() const {
    std::vector<SourceReference> sources;
    // Ids already taken. The insertion reports true only the first time, so an id met in two
    // matches keeps the copy from the earlier match.
    std::unordered_set<Uuid> seen;
    for (const auto& match : matches)
        for (const auto& source : match.entry.sources())
            if (seen.insert(source.id).second)
                sources.push_back(source);
    // Lower tier values come first, which puts the stronger ones at the front. The sort is stable,
    // so sources equal in tier and publisher stay in the order the matches gave them and the
    // result is repeatable.
    std::stable_sort(sources.begin(), sources.end(), [](const SourceReference& a, const SourceReference& b) {
        if (a.tier != b.tier)
            return a.tier < b.tier;
        return text::canonicalLess(a.publisher, b.publisher);
    });
    return sources;
}

// Repeats are removed twice, by id and then by place: two sources with different ids but one
// independence key count once.
std::size_t KnowledgeAssessment::independentSourceCount() const {
    return distinctPlaces(distinctSources(), false);
}

// Filters with isCommunity, which is narrower than the method of the same name in KnowledgeEntry:
// that one counts the places of all sources that are not documented. The two numbers may therefore
// differ for the same entry.
std::size_t KnowledgeAssessment::independentCommunitySourceCount() const {
    return distinctPlaces(distinctSources(), true);
}

std::optional<std::string> explanation(KnowledgeAssessment::VersionApplicability applicability) {
    using enum KnowledgeAssessment::VersionApplicability;
    // There is no default case, so a compiler that checks switches over enumerations can point out
    // an enumerator added later without a text.
    switch (applicability) {
    case applies:
        return std::nullopt;
    case notVerifiedForThisVersion:
        return L10n::string(
            "knowledge.version.unverified",
            "This information was not verified for the version you are running, so it may be out of date.");
    case versionUnknown:
        return L10n::string(
            "knowledge.version.unknown",
            "Sorvik could not determine which version created this data, so the information may not apply.");
    }
    // Reached only by a value outside the enumerators; it reads as having nothing to explain.
    return std::nullopt;
}

std::string title(KnowledgeAssessment::Conflict::Kind kind) {
    using enum KnowledgeAssessment::Conflict::Kind;
    switch (kind) {
    case betweenEntries:
        return L10n::string("knowledge.conflict.entries", "Sources disagree");
    case withBuiltInRule:
        return L10n::string("knowledge.conflict.rule", "Sources disagree with Sorvik's rule");
    case withLocalEvidence:
        return L10n::string("knowledge.conflict.local", "What is inside does not match the description");
    case disputedEntry:
        return L10n::string("knowledge.conflict.disputed", "This entry is disputed");
    case withUserFeedback:
        return L10n::string("knowledge.conflict.feedback", "You reported this explanation as wrong");
    }
    // Reached only by a value outside the enumerators, which gets an empty title.
    return {};
}

void to_json(Json& json, KnowledgeAssessment::VersionApplicability applicability) {
    json = rawValue(applicability);
}

void from_json(const Json& json, KnowledgeAssessment::VersionApplicability& applicability) {
    // The value must be JSON text before the table is asked, so a number, a Boolean or null
    // already fails in the first step.
    applicability = versionApplicabilityTable.decode(json::decode<std::string>(json));
}

void to_json(Json& json, KnowledgeAssessment::Conflict::Kind kind) {
    json = rawValue(kind);
}

void from_json(const Json& json, KnowledgeAssessment::Conflict::Kind& kind) {
    kind = conflictKindTable.decode(json::decode<std::string>(json));
}

void to_json(Json& json, const KnowledgeAssessment::Match& match) {
    // The grades are written as they stand, including daysSinceVerification and isStale. They
    // describe the moment of the assessment, and reading them back later does not bring them up to
    // date.
    json = Json{
        {"entry", match.entry},
        {"tier", match.tier},
        {"independentSourceCount", match.independentSourceCount},
        {"independentCommunitySourceCount", match.independentCommunitySourceCount},
        {"daysSinceVerification", match.daysSinceVerification},
        {"isStale", match.isStale},
        {"macOSApplicability", match.macOSApplicability},
        {"applicationApplicability", match.applicationApplicability},
        {"unmetRequirements", match.unmetRequirements},
        {"isPrimary", match.isPrimary},
    };
    // Left out for a direct match, which the reader turns back into an absent path.
    json::putOptional(json, "matchedAncestorPath", match.matchedAncestorPath);
}

void from_json(const Json& json, KnowledgeAssessment::Match& match) {
    using Applicability = KnowledgeAssessment::VersionApplicability;
    json::requireObject(json, "KnowledgeAssessment.Match");
    // Keys are read in the order of the fields, so with several bad keys the first one in that
    // order is reported. The assignment happens after all of them were read, so a failure leaves
    // the old match as it was.
    match = KnowledgeAssessment::Match{
        .entry = json::required<KnowledgeEntry>(json, "entry"),
        .tier = json::required<EvidenceTier>(json, "tier"),
        .independentSourceCount = json::required<std::int64_t>(json, "independentSourceCount"),
        .independentCommunitySourceCount =
            json::required<std::int64_t>(json, "independentCommunitySourceCount"),
        .daysSinceVerification = json::required<std::int64_t>(json, "daysSinceVerification"),
        .isStale = json::required<bool>(json, "isStale"),
        .macOSApplicability = json::required<Applicability>(json, "macOSApplicability"),
        .applicationApplicability = json::required<Applicability>(json, "applicationApplicability"),
        .unmetRequirements = json::required<std::vector<KnowledgeRequirement>>(json, "unmetRequirements"),
        .matchedAncestorPath = json::optional<std::string>(json, "matchedAncestorPath"),
        .isPrimary = json::required<bool>(json, "isPrimary"),
    };
}

void to_json(Json& json, const KnowledgeAssessment::Conflict& conflict) {
    json = Json{{"kind", conflict.kind}, {"summary", conflict.summary}, {"claims", conflict.claims}};
}

void from_json(const Json& json, KnowledgeAssessment::Conflict& conflict) {
    json::requireObject(json, "KnowledgeAssessment.Conflict");
    conflict = KnowledgeAssessment::Conflict{
        .kind = json::required<KnowledgeAssessment::Conflict::Kind>(json, "kind"),
        .summary = json::required<std::string>(json, "summary"),
        .claims = json::required<Texts>(json, "claims"),
    };
}

void to_json(Json& json, const KnowledgeAssessment& assessment) {
    // Only stored fields are written. The primary match and the source counts of the whole
    // assessment follow from the matches and are worked out again on demand.
    json = Json{
        {"packIdentifier", assessment.packIdentifier},
        {"packVersion", assessment.packVersion},
        {"matches", assessment.matches},
        {"conflicts", assessment.conflicts},
        {"tier", assessment.tier},
        {"isCommunityInformed", assessment.isCommunityInformed},
        {"isCommunityOnly", assessment.isCommunityOnly},
        {"headline", assessment.headline},
        {"uncertaintyExplanation", assessment.uncertaintyExplanation},
        {"notes", assessment.notes},
        {"tightenedSafety", assessment.tightenedSafety},
        {"recognizedUnknownItem", assessment.recognizedUnknownItem},
    };
}

void from_json(const Json& json, KnowledgeAssessment& assessment) {
    json::requireObject(json, "KnowledgeAssessment");
    // Fields that summarise others, such as tier and isCommunityOnly, are taken from the JSON and
    // not checked against the matches. There are no fallbacks: an assessment without conflicts
    // still needs "conflicts" as an empty array.
    assessment = KnowledgeAssessment{
        .packIdentifier = json::required<std::string>(json, "packIdentifier"),
        .packVersion = json::required<std::int64_t>(json, "packVersion"),
        .matches = json::required<std::vector<KnowledgeAssessment::Match>>(json, "matches"),
        .conflicts = json::required<std::vector<KnowledgeAssessment::Conflict>>(json, "conflicts"),
        .tier = json::required<EvidenceTier>(json, "tier"),
        .isCommunityInformed = json::required<bool>(json, "isCommunityInformed"),
        .isCommunityOnly = json::required<bool>(json, "isCommunityOnly"),
        .headline = json::required<std::string>(json, "headline"),
        .uncertaintyExplanation = json::required<std::string>(json, "uncertaintyExplanation"),
        .notes = json::required<Texts>(json, "notes"),
        .tightenedSafety = json::required<bool>(json, "tightenedSafety"),
        .recognizedUnknownItem = json::required<bool>(json, "recognizedUnknownItem"),
    };
}

} // namespace sorvik
