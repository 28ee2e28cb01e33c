/*
 * Sorts the matches into those whose loss would be felt and those that come back by themselves,
 * then runs one check per kind of disagreement and collects what each reports. A check returns
 * nothing when its condition does not hold, so an empty list means no disagreement was found. Each
 * conflict carries a summary for the user and, except for feedback, the claims that clash, mostly
 * worded by the shared claim function. The two groups are built once because more than one check
 * reads the important one.
 */
#include "SorvikKnowledge/KnowledgeConflictResolver.hpp"

#include "SorvikCore/DateFormatting.hpp"
#include "SorvikCore/L10n.hpp"
#include "SorvikKnowledge/KnowledgeEntryTraits.hpp"

#include <algorithm>

namespace sorvik::KnowledgeConflictResolver {

namespace {

using Kind = Conflict::Kind;

// The result points into the given vector and keeps its order, so that vector must outlive the
// pointers and must not change while they are in use.
std::vector<const Match*> matchesWhere(const std::vector<Match>& matches,
                                       bool (*belongs)(const KnowledgeEntry&)) {
    std::vector<const Match*> found;
    for (const auto& match : matches)
        if (belongs(match.entry))
            found.push_back(&match);
    return found;
}

// Reports one conflict however many entries stand on each side. Two important and three
// regenerable matches give a single conflict with five claims, the important ones first.
std::optional<Conflict> betweenEntries(const std::vector<const Match*>& important,
                                       const std::vector<const Match*>& regenerable) {
    if (important.empty() || regenerable.empty())
        return std::nullopt;
    Conflict conflict{
        Kind::betweenEntries,
        L10n::string("knowledge.conflict.entries.summary",
                     "Sorvik has sources that disagree about this location: some describe it as "
                     "regenerable, others as data you would miss."),
        {}};
    for (const auto* group : {&important, &regenerable})
        for (const auto* match : *group)
            conflict.claims.push_back(claim(*match));
    return conflict;
}

Conflict disputed(const Match& match) {
    return {Kind::disputedEntry,
            L10n::format(
                "knowledge.conflict.disputed.summary",
                "The entry \u201C%@\u201D is marked as disputed: its sources do not agree with each other.",
                {match.entry.title()}),
            {claim(match)}};
}

// Needs a base verdict of lowRisk or safe, since a stricter rule already agrees with an entry that
// warns of loss. Only the first important match is quoted, so the order of the matches decides who
// is named in the summary.
std::optional<Conflict> withBuiltInRule(const std::vector<const Match*>& important,
                                        const ClassificationResult* base) {
    if (!base || base->safetyLevel() > SafetyLevel::lowRisk || important.empty())
        return std::nullopt;
    const auto& first = *important.front();
    const auto& sources = first.entry.sources();
    // An entry may have no sources, and front() on an empty vector is undefined, so the tier's
    // title is used then.
    const auto who = sources.empty() ? title(first.tier) : sources.front().publisher;
    return Conflict{
        Kind::withBuiltInRule,
        L10n::format("knowledge.conflict.rule.summary",
                     "Sorvik's own rule treats this as removable, but %@ describes it as something you "
                     "would miss.",
                     {who}),
        {L10n::format("knowledge.conflict.rule.claim", "Sorvik rule %@: %@",
                      {base->ruleIdentifier(), base->explanation()}),
         claim(first)}};
}

// Unmet requirements count here only for disposable content, where they undermine the claim that
// the item can go. The claims hold the entry's own description first, then one explanation for
// each failed requirement.
std::optional<Conflict> withLocalEvidence(const Match& match) {
    if (match.unmetRequirements.empty() || !isDisposable(match.entry.contentKind()))
        return std::nullopt;
    Conflict conflict{
        Kind::withLocalEvidence,
        L10n::format("knowledge.conflict.local.summary",
                     "What is actually inside this item does not match the description of \u201C%@\u201D.",
                     {match.entry.title()}),
        {claim(match)}};
    for (const auto& requirement : match.unmetRequirements)
        conflict.claims.push_back(requirement.failureExplanation());
    return conflict;
}

// Only an inaccurate verdict is a conflict; an accurate one becomes a note in the explanation
// instead. The claims stay empty because the summary says everything.
std::optional<Conflict> withUserFeedback(const std::optional<ClassificationFeedback>& feedback) {
    if (!feedback || feedback->verdict != FeedbackVerdict::inaccurate)
        return std::nullopt;
    return Conflict{
        Kind::withUserFeedback,
        L10n::format("knowledge.conflict.feedback.summary",
                     "You reported an explanation like this one as wrong on %@, so Sorvik asks you to "
                     "review it.",
                     {DateFormatting::abbreviated(feedback->createdAt)}),
        {}};
}

} // namespace

// One entry can take part in several conflicts. With a lowRisk base, an important match and a
// disputed regenerable one, all requirements met and no feedback, the result is betweenEntries,
// disputedEntry and withBuiltInRule.
std::vector<Conflict> conflicts(const std::vector<Match>& matches, const ClassificationResult* base,
                                const std::optional<ClassificationFeedback>& feedback) {
    const auto important = matchesWhere(matches, KnowledgeEntryTraits::isImportant);
    const auto regenerable = matchesWhere(matches, KnowledgeEntryTraits::isRegenerable);

    std::vector<Conflict> found;
    if (auto conflict = betweenEntries(important, regenerable))
        found.push_back(std::move(*conflict));
    for (const auto& match : matches)
        if (match.entry.status() == KnowledgeStatus::disputed)
            found.push_back(disputed(match));
    if (auto conflict = withBuiltInRule(important, base))
        found.push_back(std::move(*conflict));
    for (const auto& match : matches)
        if (auto conflict = withLocalEvidence(match))
            found.push_back(std::move(*conflict));
    if (auto conflict = withUserFeedback(feedback))
        found.push_back(std::move(*conflict));
    return found;
}

std::string claim(const Match& match) {
    const auto& entry = match.entry;
    const auto who =
        entry.sources().empty() ? title(match.tier) : KnowledgeEntryTraits::publishers(entry.sources());
    return L10n::format("knowledge.conflict.claim", "%@ (%@): %@",
                        {who, shortTitle(match.tier), entry.purposeSummary()});
}

} // namespace sorvik::KnowledgeConflictResolver
