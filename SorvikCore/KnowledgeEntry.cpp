/*
 * Holds one knowledge entry and works out how far it can be relied on. Sources are split into
 * documented ones and the rest; effectiveTier grades the entry from them, and
 * effectiveMaximumSafetyLevel uses that tier and the content kind to limit what the entry may
 * recommend. The constructor brings the confidence into range, and reading from JSON goes through
 * it as well. Age is measured against a time the caller passes in, so the results do not depend on
 * a hidden clock.
 */
#include "SorvikCore/KnowledgeEntry.hpp"

#include "SorvikCore/DateFormatting.hpp"
#include "SorvikCore/L10n.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace sorvik {

namespace {

double clampedConfidence(double confidence) {
    // Written as a negated comparison so that NaN, which compares false with everything, ends up
    // as 0 along with negative values. For example, -0.2 gives 0 and 1.7 gives 1.
    if (!(confidence > 0))
        return 0;
    return std::min(confidence, 1.0);
}

// Copies the sources whose documented state equals the flag, in their original order. Calling it
// with true and with false splits the list without loss or overlap.
std::vector<SourceReference> sourcesWhere(const std::vector<SourceReference>& sources, bool documented) {
    std::vector<SourceReference> kept;
    std::copy_if(sources.begin(), sources.end(), std::back_inserter(kept),
                 [&](const SourceReference& source) { return isDocumented(source.tier) == documented; });
    return kept;
}

std::size_t distinctPlaces(const std::vector<SourceReference>& sources) {
    std::unordered_set<std::string> keys;
    for (const auto& source : sources)
        keys.insert(source.independenceKey());
    return keys.size();
}

// Shared by the writer and the reader so that the key cannot drift apart between them.
constexpr const char* maximumLevelKey = "maximumRecommendedSafetyLevel";

// Text goes through parseSafetyLevel, and an unknown level is reported with the text that was
// found. Everything else falls through to the ordinary reader, which reports a missing or null key
// by name.
SafetyLevel readMaximumLevel(const Json& json) {
    const auto found = json.find(maximumLevelKey);
    if (found != json.end() && found->is_string()) {
        const auto text = found->get<std::string>();
        if (const auto level = parseSafetyLevel(text))
            return *level;
        throw DecodingError("Unknown safety level \u201C" + text + "\u201D");
    }
    return json::required<SafetyLevel>(json, maximumLevelKey);
}

using Texts = std::vector<std::string>;

} // namespace

KnowledgeEntry::KnowledgeEntry(Fields fields) : fields_(std::move(fields)) {
    // Done here so that every entry built from fields, in code or from JSON, has a confidence from
    // 0 to 1.
    fields_.confidence = clampedConfidence(fields_.confidence);
}

std::vector<SourceReference> KnowledgeEntry::documentedSources() const {
    return sourcesWhere(fields_.sources, true);
}

std::vector<SourceReference> KnowledgeEntry::communityOrInferredSources() const {
    return sourcesWhere(fields_.sources, false);
}

std::size_t KnowledgeEntry::independentSourceCount() const {
    return distinctPlaces(fields_.sources);
}

// Counts the places of all sources that are not documented, not just of reports from the
// community. effectiveTier chooses its tier by this number.
std::size_t KnowledgeEntry::independentCommunitySourceCount() const {
    return distinctPlaces(communityOrInferredSources());
}

// Also true for an entry without any sources, since there is no documented one among them.
bool KnowledgeEntry::isCommunityOnly() const {
    return std::none_of(fields_.sources.begin(), fields_.sources.end(),
                        [](const SourceReference& source) { return isDocumented(source.tier); });
}

// One documented source is enough to decide the tier, and the strongest of them wins however many
// community sources there are. Without one, the number of distinct places decides: three reports
// from one place count as 1 and give singleCommunityReport, while reports from two places give
// communityConsensus.
EvidenceTier KnowledgeEntry::effectiveTier() const {
    std::optional<EvidenceTier> documented;
    for (const auto& source : fields_.sources)
        if (isDocumented(source.tier))
            documented = documented ? stronger(*documented, source.tier) : source.tier;
    if (documented)
        return *documented;
    switch (independentCommunitySourceCount()) {
    case 0:
        return EvidenceTier::modelInference;
    case 1:
        return EvidenceTier::singleCommunityReport;
    default:
        return EvidenceTier::communityConsensus;
    }
}

// The entry's own limit is raised to the floor of its evidence tier and then to that of its
// content kind, so the strictest of the three holds. An entry about settings that states safe
// still ends at highRisk, the floor of that kind.
SafetyLevel KnowledgeEntry::effectiveMaximumSafetyLevel() const {
    return atLeast(atLeast(fields_.maximumRecommendedSafetyLevel, safetyFloor(effectiveTier())),
                   safetyFloor(fields_.contentKind));
}

std::int64_t KnowledgeEntry::daysSinceVerification(Date now) const {
    // Counts full spans of 86400 seconds, not calendar days: 167000 seconds are about 1.93 days
    // and give 1. A verification date in the future gives a negative number, which becomes 0
    // below.
    const double days = std::trunc(now.secondsSince(fields_.lastVerifiedAt) / 86400.0);
    // Also keeps dates that no 64-bit day count can hold from overflowing the conversion.
    if (!(days > 0))
        return 0;
    // The bound is 2^63, which a double holds exactly; the largest 64-bit integer is one less and
    // would be rounded up to it. Converting a double this large would be undefined behaviour.
    if (days >= 0x1p63)
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(days);
}

bool KnowledgeEntry::isStale(Date now) const {
    // The limit itself already counts as stale.
    return daysSinceVerification(now) >= staleAfterDays;
}

std::string KnowledgeEntry::lastVerifiedText() const {
    return L10n::format("knowledge.lastVerified", "Last verified %@",
                        {DateFormatting::abbreviated(fields_.lastVerifiedAt)});
}

void to_json(Json& json, const KnowledgeEntry& entry) {
    const auto& f = entry.fields();
    // Writes the fields alone; the tier, the effective level and the age are derived again after
    // reading. The maximum level is written through name(), and readMaximumLevel is its
    // counterpart.
    json = Json{
        {"id", f.id},
        {"pattern", f.pattern},
        {"category", f.category},
        {"purposeSummary", f.purposeSummary},
        {"safetyConditions", f.safetyConditions},
        {"contraindications", f.contraindications},
        {"confidence", f.confidence},
        {maximumLevelKey, name(f.maximumRecommendedSafetyLevel)},
        {"sources", f.sources},
        {"lastVerifiedAt", f.lastVerifiedAt},
        {"macOSVersions", f.macOSVersions},
        {"applicationVersions", f.applicationVersions},
        {"status", f.status},
        {"title", f.title},
        {"contentKind", f.contentKind},
        {"appliesToDescendants", f.appliesToDescendants},
        {"regenerability", f.regenerability},
        {"requirements", f.requirements},
    };
    json::putOptional(json, "applicationIdentifier", f.applicationIdentifier);
    json::putOptional(json, "creator", f.creator);
}

// Keys read with valueOr may be missing or null: lists become empty, the status verified and the
// regenerability onDemand. A present value of the wrong type still fails. The entry is replaced
// only after all keys were read, so a failure leaves it unchanged, and a confidence of 1.4 arrives
// as 1 through the constructor.
void from_json(const Json& json, KnowledgeEntry& entry) {
    json::requireObject(json, "KnowledgeEntry");
    // Designated initialisers run in order, so the first failing key in field order is reported.
    entry = KnowledgeEntry({
        .id = json::required<Uuid>(json, "id"),
        .pattern = json::required<std::string>(json, "pattern"),
        .applicationIdentifier = json::optional<std::string>(json, "applicationIdentifier"),
        .category = json::required<FileCategory>(json, "category"),
        .purposeSummary = json::required<std::string>(json, "purposeSummary"),
        .safetyConditions = json::valueOr(json, "safetyConditions", Texts{}),
        .contraindications = json::valueOr(json, "contraindications", Texts{}),
        .confidence = json::required<double>(json, "confidence"),
        .maximumRecommendedSafetyLevel = readMaximumLevel(json),
        .sources = json::valueOr(json, "sources", std::vector<SourceReference>{}),
        .lastVerifiedAt = json::required<Date>(json, "lastVerifiedAt"),
        .macOSVersions = json::valueOr(json, "macOSVersions", Texts{}),
        .applicationVersions = json::valueOr(json, "applicationVersions", Texts{}),
        .status = json::valueOr(json, "status", KnowledgeStatus::verified),
        .title = json::required<std::string>(json, "title"),
        .contentKind = json::required<KnowledgeContentKind>(json, "contentKind"),
        .appliesToDescendants = json::valueOr(json, "appliesToDescendants", false),
        .creator = json::optional<std::string>(json, "creator"),
        .regenerability = json::valueOr(json, "regenerability", Regenerability::onDemand),
        .requirements = json::valueOr(json, "requirements", std::vector<KnowledgeRequirement>{}),
    });
}

} // namespace sorvik
