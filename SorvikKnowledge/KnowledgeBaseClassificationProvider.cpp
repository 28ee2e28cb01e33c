/*
 * Brings the knowledge base to bear on a location, either as a verdict of its own or as a
 * correction to one already made. Both ways go through assess(), which gathers the matching
 * entries and the user's feedback, judges each entry against the context and finds the conflicts.
 * classify() builds a verdict from the primary match alone and throws when there is none, while
 * refine() passes the assessment to tighten(), which merges it into the base verdict. Both attach
 * the assessment and its evidence lines to the result, so the reasons travel with the verdict.
 */
#include "SorvikKnowledge/KnowledgeBaseClassificationProvider.hpp"

#include "SorvikClassification/ClassificationEngine.hpp"
#include "SorvikClassification/ClassificationProviderError.hpp"
#include "SorvikCore/DateFormatting.hpp"
#include "SorvikCore/L10n.hpp"
#include "SorvikCore/Text.hpp"
#include "SorvikCore/VersionRequirement.hpp"
#include "SorvikKnowledge/KnowledgeConfidence.hpp"
#include "SorvikKnowledge/KnowledgeConflictResolver.hpp"
#include "SorvikKnowledge/KnowledgeEntryTraits.hpp"
#include "SorvikKnowledge/KnowledgeExplanationBuilder.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sorvik {

namespace {

using Match = KnowledgeAssessment::Match;
using Applicability = KnowledgeAssessment::VersionApplicability;
using Requirement = KnowledgeRequirement;

constexpr double secondsPerDay = 86'400;
// Limits classify(), where no rule stands behind the entry: a product of 0.9 is reported as 0.7.
constexpr double knowledgeOnlyConfidenceCap = 0.7;
// Added once in tighten(), however many conflicts there are.
constexpr double conflictRisk = 0.2;
// Added once when at least one match is stale or has an unmet requirement.
constexpr double weakMatchRisk = 0.05;

Applicability applicability(const std::optional<std::string>& version,
                            const std::vector<std::string>& patterns) {
    // The answer has three states: no value means that the versions could not be compared, which
    // is kept apart from a list that does not include this version.
    const auto matches = VersionRequirement::versionListMatches(version, patterns);
    if (!matches)
        return Applicability::versionUnknown;
    return *matches ? Applicability::applies : Applicability::notVerifiedForThisVersion;
}

// A requirement counts as unmet only when there is something to show it. Without an inventory, a
// modification date or a number of days, it is taken as met.
bool isUnmet(const Requirement& requirement, const KnowledgeEntry& entry,
             const ClassificationContext& context, const ApplicationInventory* inventory, Date now) {
    switch (requirement.kind) {
    case Requirement::Kind::ownerApplicationNotRunning:
        return entry.applicationIdentifier() && inventory &&
               inventory->isRunning(*entry.applicationIdentifier());
    case Requirement::Kind::unmodifiedForDays: {
        const auto latest = context.latestModification();
        // With 30 days required, that is 2,592,000 seconds, a change ten days ago (864,000
        // seconds) leaves it unmet. Exactly 30 days is enough.
        return requirement.days && latest &&
               static_cast<double>(*requirement.days) * secondsPerDay > now.secondsSince(*latest);
    }
    case Requirement::Kind::noDatabaseFiles:
        return context.flags.contains(NodeFlags::containsDatabase);
    case Requirement::Kind::noSourceControl:
        return context.flags.contains(NodeFlags::containsSourceControl);
    case Requirement::Kind::noCredentialFiles:
        return context.flags.contains(NodeFlags::containsCredentials);
    case Requirement::Kind::isDirectory:
        // Asks for a container kind, so a plain file leaves this requirement unmet.
        return !isContainer(context.kind);
    }
    return false;
}

// Whole days, cut toward zero and not clamped: a verification in the future gives a negative count.
double wholeDaysSince(Date verified, Date now) {
    return std::trunc(now.secondsSince(verified) / secondsPerDay);
}

bool isReproducible(Regenerability regenerability) {
    return regenerability == Regenerability::automatic || regenerability == Regenerability::onDemand;
}

// The first eight characters of the entry's identifier, so that verdicts name the entry briefly.
std::string ruleIdentifier(const Uuid& id) {
    return "knowledge." + id.string().substr(0, 8);
}

// Goes from the general to the particular: the category's name, then the entry's title.
std::vector<std::string> categoryPath(const KnowledgeEntry& entry) {
    return {displayName(entry.category()), entry.title()};
}

// A refined verdict keeps at least this share of the risk a rule would start the level at.
double minimumRefinedRisk(SafetyLevel level) {
    // A base risk of 0.5 gives a floor of 0.45.
    return 0.9 * baseRisk(level);
}

// A path without a slash is returned whole. One that ends in a slash would give an empty name; the
// ancestor paths passed here are built without one.
std::string lastComponent(std::string_view path) {
    const auto slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

Evidence knowledgeLine(std::string summary, Evidence::Kind kind = Evidence::Kind::knowledgeBase) {
    return Evidence{.kind = kind, .summary = std::move(summary)};
}

// Adds the lines for one match in a fixed order: what matched, its sources, when it was verified,
// then the reservations. The first three are written for each match, the rest only where they
// apply.
void appendMatchEvidence(std::vector<Evidence>& evidence, const Match& match) {
    const auto& entry = match.entry;
    // An inherited match names the folder that is known, since the pattern does not describe the
    // location itself.
    if (match.matchedAncestorPath)
        evidence.push_back(knowledgeLine(
            L10n::format("knowledge.evidence.insideKnown", "Inside \u201C%@\u201D, which is known as %@.",
                         {lastComponent(*match.matchedAncestorPath), entry.title()})));
    else
        evidence.push_back(knowledgeLine(L10n::format("knowledge.evidence.match",
                                                      "Matches the known pattern \u201C%@\u201D (%@).",
                                                      {entry.title(), entry.pattern()})));
    evidence.push_back(
        knowledgeLine(L10n::format("knowledge.evidence.sources", "%@ \u2014 %ld independent source(s): %@.",
                                   {title(match.tier), match.independentSourceCount,
                                    KnowledgeEntryTraits::publishers(entry.sources())})));
    evidence.push_back(
        knowledgeLine(L10n::format("knowledge.evidence.verified", "Knowledge entry last verified %@.",
                                   {DateFormatting::abbreviated(entry.lastVerifiedAt())})));
    if (match.isStale)
        evidence.push_back(knowledgeLine(L10n::format("knowledge.evidence.stale",
                                                      "That was %ld days ago, so it may be out of date.",
                                                      {match.daysSinceVerification})));
    // An applicability that has no sentence to give adds no line.
    for (const auto applies : {match.macOSApplicability, match.applicationApplicability})
        if (auto sentence = explanation(applies))
            evidence.push_back(knowledgeLine(std::move(*sentence)));
    for (const auto& requirement : match.unmetRequirements)
        evidence.push_back(knowledgeLine(requirement.failureExplanation()));
}

} // namespace

// patterns_ reads the creators from base_, because the `base` parameter has been moved from by
// then. Members are initialized in the order the class declares them, not in the order of this
// list, so base_ must stay declared before patterns_.
KnowledgeBaseClassificationProvider::KnowledgeBaseClassificationProvider(
    KnowledgeBase base, FeedbackSnapshot feedback, std::string_view homeDirectory,
    const AccountNames& account, std::optional<std::string> systemVersion)
    : base_(std::move(base)), feedback_(std::move(feedback)), systemVersion_(std::move(systemVersion)),
      patterns_(homeDirectory, base_.pack().creators(), account) {}

std::optional<std::string> KnowledgeBaseClassificationProvider::currentSystemVersion() {
    return SystemVersion::current();
}

Match KnowledgeBaseClassificationProvider::match(const KnowledgeBase::PatternMatch& found,
                                                 const ClassificationContext& context,
                                                 const ApplicationInventory* inventory, Date now) const {
    const auto& entry = found.entry;
    // Stays empty when the entry names no application or there is no inventory; the entry's
    // application versions are then judged without an installed version.
    std::optional<std::string> installed;
    if (entry.applicationIdentifier() && inventory)
        installed = inventory->installedVersion(*entry.applicationIdentifier());

    // Staleness is decided on whole days cut toward zero, so it starts on the day the count
    // reaches staleAfterDays and not before. A verification date in the future gives a negative
    // count and is not stale.
    Match built{.entry = entry,
                .tier = entry.effectiveTier(),
                .independentSourceCount = static_cast<std::int64_t>(entry.independentSourceCount()),
                .independentCommunitySourceCount =
                    static_cast<std::int64_t>(entry.independentCommunitySourceCount()),
                .daysSinceVerification = entry.daysSinceVerification(now),
                .isStale = wholeDaysSince(entry.lastVerifiedAt(), now) >= KnowledgeEntry::staleAfterDays,
                .macOSApplicability = applicability(systemVersion_, entry.macOSVersions()),
                .applicationApplicability = applicability(installed, entry.applicationVersions()),
                .matchedAncestorPath = found.ancestorPath};
    // All unmet requirements are collected, not just the first, as each gets its own evidence
    // line.
    for (const auto& requirement : entry.requirements())
        if (isUnmet(requirement, entry, context, inventory, now))
            built.unmetRequirements.push_back(requirement);
    return built;
}

std::optional<KnowledgeAssessment>
KnowledgeBaseClassificationProvider::assess(const ClassificationContext& context,
                                            const ClassificationResult* base,
                                            const ApplicationInventory* inventory, Date now) const {
    const auto found = base_.matchesLocation(context.location);
    const auto feedback = patterns_.find(feedback_, context.location.path);
    // Feedback alone is enough for an assessment, which then has no matches. Callers therefore
    // have to check the primary match for null.
    if (found.empty() && !feedback)
        return std::nullopt;

    KnowledgeAssessment assessment{.packIdentifier = base_.pack().identifier,
                                   .packVersion = base_.pack().version};
    std::vector<EvidenceTier> tiers;
    // Keeps the ranking of the knowledge base, so the order of the matches in the assessment is
    // also their order of importance.
    for (const auto& pattern : found) {
        assessment.matches.push_back(match(pattern, context, inventory, now));
        tiers.push_back(assessment.matches.back().tier);
    }
    if (!assessment.matches.empty())
        assessment.matches.front().isPrimary = true;

    const auto& matches = assessment.matches;
    // The conflicts come before the headline and the uncertainty text, which are both built from
    // them. `base` may be null here, as it is for classify().
    assessment.conflicts = KnowledgeConflictResolver::conflicts(matches, base, feedback);
    // The fallback serves an assessment that rests on feedback and has no tiers to choose from.
    assessment.tier = strongest(tiers).value_or(EvidenceTier::modelInference);
    assessment.isCommunityInformed = std::any_of(matches.begin(), matches.end(), [](const Match& match) {
        return !match.entry.communityOrInferredSources().empty();
    });
    // The check for emptiness is needed because all_of is true for an empty list, which would mark
    // an assessment made from feedback alone as community-only.
    assessment.isCommunityOnly =
        !matches.empty() && std::all_of(matches.begin(), matches.end(),
                                        [](const Match& m) { return m.entry.documentedSources().empty(); });
    assessment.headline = KnowledgeExplanationBuilder::headline(matches, assessment.conflicts, context);
    assessment.uncertaintyExplanation =
        KnowledgeExplanationBuilder::uncertainty(matches, assessment.conflicts, assessment.isCommunityOnly);
    assessment.notes = KnowledgeExplanationBuilder::notes(matches, base, feedback);
    // True when an entry matches something that no rule could name: there is no base verdict, its
    // category is unknown, or it came from the engine's rule for unknown items. tighten() narrows
    // this further.
    assessment.recognizedUnknownItem =
        !matches.empty() && (!base || base->category() == FileCategory::unknown ||
                             base->ruleIdentifier() == ClassificationEngine::unknownRuleIdentifier);
    return assessment;
}

ClassificationResult KnowledgeBaseClassificationProvider::classify(const ClassificationContext& context,
                                                                   std::stop_token) const {
    // Runs without a base verdict and without an inventory, so a running owner application goes
    // unnoticed here and its installed version is not known. The stop token is not consulted.
    const auto assessment = assess(context, nullptr, nullptr, Date::now());
    const auto* primary = assessment ? assessment->primaryMatch() : nullptr;
    // Feedback without a matching entry ends here too, since there is no entry to take a category
    // or a purpose from.
    if (!primary)
        throw ClassificationProviderError::unavailable(
            L10n::string("knowledge.provider.noMatch", "No knowledge entry describes this location."));

    const auto& entry = primary->entry;
    // Knowledge on its own never gets below review: even an entry that would allow a more
    // permissive level is raised to reviewRequired.
    const auto level = atLeast(entry.effectiveMaximumSafetyLevel(), SafetyLevel::reviewRequired);
    // Describes the primary entry, except that the evidence, the sources and the tier come from
    // the whole assessment. A confidence of 0.8 with a tier weight of 0.5 would give 0.4, under
    // the cap.
    return ClassificationResult({
        .category = entry.category(),
        .categoryPath = categoryPath(entry),
        .safetyLevel = level,
        .confidence = std::min(entry.confidence() * weight(primary->tier), knowledgeOnlyConfidenceCap),
        .riskScore = baseRisk(level),
        .explanation = entry.purposeSummary(),
        .evidence = knowledgeEvidence(*assessment),
        .recommendedAction = RecommendedAction::review,
        .origin = entry.creator(),
        .ruleIdentifier = ruleIdentifier(entry.id()),
        .isReproducible = isReproducible(entry.regenerability()),
        .providerIdentifier = identifier_,
        .appearsActivelyUsed = false,
        .sourceReferences = assessment->distinctSources(),
        .knowledgeEntryID = entry.id(),
        .evidenceTier = assessment->tier,
        .lastVerifiedAt = entry.lastVerifiedAt(),
        .knowledge = *assessment,
    });
}

ClassificationResult KnowledgeBaseClassificationProvider::refine(const ClassificationResult& base,
                                                                 const ClassificationContext& context,
                                                                 const ApplicationInventory* inventory,
                                                                 Date now) const {
    const auto assessment = assess(context, &base, inventory, now);
    // With neither a match nor feedback the base verdict is returned as it was.
    return assessment ? tighten(*assessment, base) : base;
}

ClassificationResult KnowledgeBaseClassificationProvider::tighten(const KnowledgeAssessment& assessment,
                                                                  const ClassificationResult& base) {
    const auto* primary = assessment.primaryMatch();
    const auto supported = KnowledgeConfidence::safetyLevel(assessment, base);
    // Starts from the base level and can only become more careful, whatever the entries would
    // allow.
    auto level = atLeast(base.safetyLevel(), supported);
    // The entry's identity is taken over only for an item the rules did not recognize, and only
    // while nothing contradicts the entry. It also implies that `primary` is not null, which the
    // uses below depend on.
    const bool adopt = assessment.recognizedUnknownItem && primary && !assessment.hasConflicts();
    // The one case where the base level is dropped: "unknown" gives way to the most careful of the
    // entry's maximum, the supported level and review.
    if (adopt && base.safetyLevel() == SafetyLevel::unknown)
        level = atLeast(atLeast(primary->entry.effectiveMaximumSafetyLevel(), supported),
                        SafetyLevel::reviewRequired);
    // Compared with the base level after adoption, so replacing "unknown" counts as tightening
    // only if the new level is the higher one.
    const bool tightened = level > base.safetyLevel();

    // The risk never falls below the base's. With a base risk score of 0.3 and a level whose floor
    // is 0.45 it becomes 0.45, then 0.65 with a conflict and 0.70 with a stale match as well.
    double risk = std::max(base.riskScore(), minimumRefinedRisk(level));
    if (assessment.hasConflicts())
        risk += conflictRisk;
    if (std::any_of(assessment.matches.begin(), assessment.matches.end(),
                    [](const Match& match) { return match.isStale || !match.unmetRequirements.empty(); }))
        risk += weakMatchRisk;

    // The base's own explanation comes first, and the sentences from the knowledge follow it. An
    // empty one is left out, so the joined text has no leading space.
    std::vector<std::string> explanation;
    if (!base.explanation().empty())
        explanation.push_back(base.explanation());
    if (adopt)
        explanation.push_back(primary->entry.purposeSummary());
    if (tightened)
        explanation.push_back(
            L10n::string("knowledge.explain.tightened",
                         "Sorvik is being more careful than its own rule here because of what "
                         "its sources say; review it before removing anything."));
    if (assessment.isCommunityOnly)
        explanation.push_back(KnowledgeExplanationBuilder::communityOnlyNote());

    // Starts from a copy of the base's fields, so whatever is not assigned below, such as the rule
    // identifier and the recommended action, stays as the rule set it.
    auto fields = base.fields();
    if (adopt) {
        fields.category = primary->entry.category();
        fields.categoryPath = categoryPath(primary->entry);
        // Can turn this on but never off: a rule's finding that the item is reproducible stands.
        fields.isReproducible = fields.isReproducible || isReproducible(primary->entry.regenerability());
    }
    // An origin the rule found is kept; the entry's creator only fills the gap, even when the
    // entry is not adopted.
    if (!fields.origin && primary)
        fields.origin = primary->entry.creator();
    fields.safetyLevel = level;
    fields.confidence = KnowledgeConfidence::confidence(assessment, adopt, base.confidence());
    // The additions can pass 1, as 0.9 + 0.2 + 0.05 does, so the sum is cut to 1.
    fields.riskScore = std::min(risk, 1.0);
    fields.explanation = text::joined(explanation, " ");
    // Appended after the base's evidence, which stays in place.
    for (auto& line : knowledgeEvidence(assessment))
        fields.evidence.push_back(std::move(line));
    fields.sourceReferences = assessment.distinctSources();
    // Assigned even without a primary match, so an entry identifier or date already in the base
    // does not survive next to an assessment that has no entry.
    fields.knowledgeEntryID = primary ? std::optional(primary->entry.id()) : std::nullopt;
    fields.lastVerifiedAt = primary ? std::optional(primary->entry.lastVerifiedAt()) : std::nullopt;
    fields.evidenceTier = assessment.tier;
    fields.knowledge = assessment;
    // Both flags are set on the result's copy, as they are known only now. recognizedUnknownItem
    // becomes false when a conflict prevented adoption, although assess() had set it.
    fields.knowledge->tightenedSafety = tightened;
    fields.knowledge->recognizedUnknownItem = adopt;
    return ClassificationResult(std::move(fields));
}

std::vector<Evidence>
KnowledgeBaseClassificationProvider::knowledgeEvidence(const KnowledgeAssessment& assessment) {
    std::vector<Evidence> evidence;
    // Covers all matches and not only the primary one, in their ranked order.
    for (const auto& match : assessment.matches)
        appendMatchEvidence(evidence, match);
    if (assessment.isCommunityOnly)
        evidence.push_back(knowledgeLine(KnowledgeExplanationBuilder::communityOnlyNote()));
    // The conflicts close the list. One with the user's feedback is marked as that kind of
    // evidence, the others as knowledge.
    for (const auto& conflict : assessment.conflicts)
        evidence.push_back(knowledgeLine(
            conflict.summary, conflict.kind == KnowledgeAssessment::Conflict::Kind::withUserFeedback
                                  ? Evidence::Kind::userFeedback
                                  : Evidence::Kind::knowledgeBase));
    return evidence;
}

} // namespace sorvik
