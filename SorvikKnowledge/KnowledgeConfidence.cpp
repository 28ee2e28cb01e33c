/*
 * Turns an assessment's matches and conflicts into two independent values. The level is a running
 * maximum: each match and then each conflict can raise it, and nothing lowers it. The confidence
 * takes its backing from the primary match alone, discounts it for each doubt, and then cuts the
 * result when there are conflicts.
 */
#include "SorvikKnowledge/KnowledgeConfidence.hpp"

#include <algorithm>

namespace sorvik::KnowledgeConfidence {

namespace {

using Match = KnowledgeAssessment::Match;
using Applicability = KnowledgeAssessment::VersionApplicability;
using Kind = KnowledgeAssessment::Conflict::Kind;

SafetyLevel claimedLevel(const Match& match) {
    const auto& entry = match.entry;
    SafetyLevel level = SafetyLevel::reviewRequired;
    // Unmet requirements mean the item may not be what the entry describes, so a disposable kind
    // no longer earns safe.
    if (isDisposable(entry.contentKind()))
        level = match.unmetRequirements.empty() ? SafetyLevel::safe : SafetyLevel::reviewRequired;
    else if (entry.contentKind() == KnowledgeContentKind::settings ||
             entry.contentKind() == KnowledgeContentKind::userData)
        level = SafetyLevel::highRisk;
    if (entry.status() == KnowledgeStatus::disputed)
        level = atLeast(level, SafetyLevel::reviewRequired);
    return level;
}

bool isUnverified(const Match& match) {
    return match.macOSApplicability == Applicability::notVerifiedForThisVersion ||
           match.applicationApplicability == Applicability::notVerifiedForThisVersion;
}

bool isWeaklySupported(const Match& match) {
    return match.isStale || isUnverified(match);
}

bool hasUnknownVersion(const Match& match) {
    return match.macOSApplicability == Applicability::versionUnknown ||
           match.applicationApplicability == Applicability::versionUnknown;
}

} // namespace

SafetyLevel safetyLevel(const KnowledgeAssessment& assessment, const ClassificationResult& base) {
    auto level = SafetyLevel::safe;
    for (const auto& match : assessment.matches) {
        const auto claimed = claimedLevel(match);
        // With a lowRisk base, a stale user-data entry counts as unknown; against a highRisk base
        // the same entry keeps its highRisk claim.
        if (base.safetyLevel() < claimed && claimed == SafetyLevel::highRisk &&
            (!isDocumented(match.tier) || isWeaklySupported(match)))
            level = atLeast(level, SafetyLevel::unknown);
        else
            level = atLeast(level, claimed);
    }
    for (const auto& conflict : assessment.conflicts) {
        const bool disagreement =
            conflict.kind == Kind::betweenEntries || conflict.kind == Kind::withBuiltInRule;
        level = atLeast(level, disagreement ? SafetyLevel::unknown : SafetyLevel::reviewRequired);
    }
    return level;
}

double confidence(const KnowledgeAssessment& assessment, bool adopt, double baseConfidence) {
    const auto* primary = assessment.primaryMatch();
    if (!primary)
        return baseConfidence;
    double backing = weight(primary->tier) * primary->entry.confidence();
    if (primary->isStale)
        backing *= 0.7;
    // The two version discounts exclude each other and the stronger one wins. A stale, unverified
    // backing of 0.8 becomes 0.8 * 0.7 * 0.6 = 0.336.
    if (isUnverified(*primary))
        backing *= 0.6;
    else if (hasUnknownVersion(*primary))
        backing *= 0.9;
    if (!primary->unmetRequirements.empty())
        backing *= 0.7;

    // With a backing of 0.5, adopting gives 0.475; otherwise a base of 0.6 rises to 0.68, because
    // the gain is scaled by the distance left to 1. A conflict then cuts these to 0.285 and 0.408.
    double refined = adopt ? 0.55 * backing + 0.2 : baseConfidence + 0.4 * backing * (1 - baseConfidence);
    if (assessment.hasConflicts())
        refined *= 0.6;
    if (adopt && assessment.isCommunityOnly)
        refined = std::min(refined, 0.7);
    return std::clamp(refined, 0.05, 0.95);
}

} // namespace sorvik::KnowledgeConfidence
