/*
 * Combines two classification results into a new one and leaves both inputs as they were. The
 * merge starts from a copy of the base's fields, joins the evidence, keeps the higher risk score
 * and takes over the refinement's sources. A protected base then returns early, while any other
 * base goes on to have its safety, action, category and confidence settled by the helpers.
 */
#include "SorvikClassification/SafetyGuard.hpp"

#include <algorithm>
#include <unordered_set>

namespace sorvik::SafetyGuard {

namespace {

// Community-only knowledge that recognised an otherwise unknown item is never taken as certain.
constexpr double communityOnlyConfidenceCap = 0.7;

struct SafetyAndAction {
    SafetyLevel safety;
    RecommendedAction action;
};

SafetyAndAction mergedSafetyAndAction(const ClassificationResult& base, const ClassificationResult& refined) {
    using enum SafetyLevel;
    // With an unknown base, a refinement whose level compares below unknown and whose action is
    // moveToTrash yields reviewRequired and review.
    if (base.safetyLevel() == unknown) {
        // An unknown base takes the refined judgement, but a refinement that calls the item removable
        // only brings it to a review.
        const auto safety = refined.safetyLevel() >= unknown ? refined.safetyLevel() : reviewRequired;
        const auto refinedAction = refined.recommendedAction();
        const auto action =
            refinedAction == RecommendedAction::review || refinedAction == RecommendedAction::moveToTrash
                ? RecommendedAction::review
                : refinedAction;
        return {safety, action};
    }
    const auto action = cautionRank(refined.recommendedAction()) < cautionRank(base.recommendedAction())
                            ? refined.recommendedAction()
                            : base.recommendedAction();
    return {atLeast(base.safetyLevel(), refined.safetyLevel()), action};
}

// Starts from the refined confidence and only lowers it. With conflicting knowledge, 0.9 against a
// base of 0.6 gives 0.6; the community cap turns 0.9 into 0.7 but leaves 0.5 alone. Without
// knowledge the refined value stands.
double mergedConfidence(const ClassificationResult& base, const ClassificationResult& refined) {
    auto confidence = refined.confidence();
    if (const auto& knowledge = refined.knowledge()) {
        if (knowledge->hasConflicts())
            confidence = std::min(confidence, base.confidence());
        if (knowledge->isCommunityOnly && knowledge->recognizedUnknownItem)
            confidence = std::min(confidence, communityOnlyConfidenceCap);
    }
    return confidence;
}

// What a merged verdict always takes from the refinement: its sources and knowledge.
void takeKnowledge(ClassificationResult::Fields& fields, const ClassificationResult& refined) {
    fields.sourceReferences = refined.sourceReferences();
    fields.knowledgeEntryID = refined.knowledgeEntryID();
    fields.evidenceTier = refined.evidenceTier();
    fields.lastVerifiedAt = refined.lastVerifiedAt();
    fields.knowledge = refined.knowledge();
}

} // namespace

std::vector<Evidence> mergedEvidence(const ClassificationResult& base, const ClassificationResult& refined) {
    std::vector<Evidence> merged = base.evidence();
    std::unordered_set<std::string> seen;
    for (const auto& line : merged)
        seen.insert(line.id());
    // The insert also records the id, so a line that occurs twice in the refinement is added once.
    // Repeats already in the base stay.
    for (const auto& line : refined.evidence())
        if (seen.insert(line.id()).second)
            merged.push_back(line);
    return merged;
}

ClassificationResult merge(const ClassificationResult& base, const ClassificationResult& refined,
                           bool preferRefinedCategory) {
    auto fields = base.fields();
    fields.evidence = mergedEvidence(base, refined);
    fields.riskScore = std::max(base.riskScore(), refined.riskScore());
    takeKnowledge(fields, refined);

    // This must come after the evidence, risk score and knowledge are merged, since a protected
    // item still gains those. Category, safety, confidence and explanation remain the base's.
    if (base.safetyLevel() == SafetyLevel::protected_) {
        fields.recommendedAction = RecommendedAction::protected_;
        fields.isReproducible = false;
        return ClassificationResult(std::move(fields));
    }

    const auto [safety, action] = mergedSafetyAndAction(base, refined);
    const bool takesRefinedCategory = preferRefinedCategory || base.category() == FileCategory::unknown;
    if (takesRefinedCategory)
        fields.category = refined.category();
    // The path goes with its category: a refined path under a different base category would
    // contradict it, but when both categories agree the refined path can be taken.
    if (takesRefinedCategory || base.category() == refined.category())
        fields.categoryPath = refined.categoryPath();
    fields.safetyLevel = safety;
    fields.confidence = mergedConfidence(base, refined);
    // An empty explanation or a missing origin in the refinement leaves the base's in place.
    if (!refined.explanation().empty())
        fields.explanation = refined.explanation();
    fields.recommendedAction = action;
    if (refined.origin())
        fields.origin = refined.origin();
    fields.isReproducible =
        base.isReproducible() || (refined.isReproducible() && safety >= SafetyLevel::reviewRequired);
    fields.appearsActivelyUsed = base.appearsActivelyUsed() || refined.appearsActivelyUsed();
    return ClassificationResult(std::move(fields));
}

} // namespace sorvik::SafetyGuard
