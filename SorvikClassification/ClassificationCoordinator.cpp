/*
 * Produces the final verdict on an item by letting each assistant in turn work on the result so
 * far. classify starts from the rule engine's verdict, then either merges a refinement or folds in
 * a second opinion through addAssessment. Because each step receives the verdict left by the one
 * before, the order of the assistants can change the outcome. The methods are const and keep
 * nothing between calls.
 */
#include "SorvikClassification/ClassificationCoordinator.hpp"

#include "SorvikClassification/ClassificationRefiner.hpp"
#include "SorvikClassification/SafetyGuard.hpp"
#include "SorvikCore/L10n.hpp"
#include "SorvikCore/SorvikLog.hpp"

#include <utility>

namespace sorvik {

ClassificationCoordinator::ClassificationCoordinator(
    HeuristicClassificationProvider heuristic,
    std::vector<std::shared_ptr<const ClassificationProvider>> assistants)
    : heuristic_(std::move(heuristic)), assistants_(std::move(assistants)) {}

ClassificationResult ClassificationCoordinator::classify(const ClassificationContext& context, Date now,
                                                         std::stop_token stop) const {
    const auto* inventory = heuristic_.inventory();
    auto verdict = heuristic_.engine().classify(context, std::nullopt, inventory, now);
    for (const auto& assistant : assistants_) {
        // A stop still returns the verdict reached so far, which is at least the engine's own.
        if (stop.stop_requested())
            break;
        // The cast gives null for a provider that cannot refine, and that one goes on to the
        // assessment below.
        if (const auto* refiner = dynamic_cast<const ClassificationRefiner*>(assistant.get())) {
            verdict = SafetyGuard::merge(verdict, refiner->refine(verdict, context, inventory, now), false);
            continue;
        }
        try {
            // If this throws a std::exception, the assignment has not taken place, so the verdict
            // stays as the previous step left it and the loop goes on.
            verdict = addAssessment(verdict, assistant->classify(context, stop));
        } catch (const std::exception& error) {
            SorvikLog::write(SorvikLog::assistantUnavailable, {assistant->identifier(), error.what()});
        }
    }
    return verdict;
}

ClassificationResult ClassificationCoordinator::addAssessment(const ClassificationResult& current,
                                                              const ClassificationResult& assistant) {
    // Works on a copy, so whatever is not changed below keeps the current verdict's value.
    auto fields = current.fields();
    const bool takesCategory =
        current.category() == FileCategory::unknown && assistant.category() != FileCategory::unknown;
    if (takesCategory) {
        fields.category = assistant.category();
        fields.categoryPath = assistant.categoryPath();
    }
    fields.safetyLevel = atLeast(current.safetyLevel(), assistant.safetyLevel());
    // Here the category rests on the assistant alone, so agreement on a milder level is not enough
    // to go below review.
    if (takesCategory)
        fields.safetyLevel = atLeast(fields.safetyLevel, SafetyLevel::reviewRequired);
    fields.riskScore = std::max(current.riskScore(), assistant.riskScore());
    fields.evidence.push_back({Evidence::Kind::provider,
                               L10n::format("evidence.provider", "Additional assessment from %@: %@",
                                            {assistant.providerIdentifier(), assistant.explanation()}),
                               0, 0});
    // A lower rank is the more careful action. On a tie the current action stays.
    if (cautionRank(assistant.recommendedAction()) < cautionRank(current.recommendedAction()))
        fields.recommendedAction = assistant.recommendedAction();
    // The assistant's origin only fills a gap and does not replace a known one.
    if (!fields.origin)
        fields.origin = assistant.origin();
    // Reproducible needs both sides to agree, while one side is enough for active use; both lean
    // towards keeping the item.
    fields.isReproducible = current.isReproducible() && assistant.isReproducible();
    fields.appearsActivelyUsed = current.appearsActivelyUsed() || assistant.appearsActivelyUsed();
    return ClassificationResult(std::move(fields));
}

} // namespace sorvik
