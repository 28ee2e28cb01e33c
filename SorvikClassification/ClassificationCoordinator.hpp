// Runs the rule-based classifier first and then consults assistants one after the other: a refiner's
// refinement is merged through the safety guard, another provider's verdict is added as an
// assessment that can only make the verdict more careful. Never fails; an assistant's failure is
// logged and skipped.
#pragma once

#include "SorvikClassification/ClassificationProvider.hpp"
#include "SorvikClassification/HeuristicClassificationProvider.hpp"

#include <memory>
#include <stop_token>
#include <vector>

namespace sorvik {

class ClassificationCoordinator {
public:
    // An assistant that also implements ClassificationRefiner is only ever asked to refine.
    ClassificationCoordinator(HeuristicClassificationProvider heuristic,
                              std::vector<std::shared_ptr<const ClassificationProvider>> assistants);

    // Assistants not yet consulted when a stop is requested are skipped.
    ClassificationResult classify(const ClassificationContext& context, Date now,
                                  std::stop_token stop = {}) const;

    // The current verdict with an assistant's: its category only where the current one is unknown
    // (then at least review required), the stricter safety and action, the higher risk, and one
    // evidence line quoting the assistant.
    static ClassificationResult addAssessment(const ClassificationResult& current,
                                              const ClassificationResult& assistant);

    const HeuristicClassificationProvider& heuristic() const { return heuristic_; }
    const std::vector<std::shared_ptr<const ClassificationProvider>>& assistants() const {
        return assistants_;
    }

private:
    HeuristicClassificationProvider heuristic_;
    std::vector<std::shared_ptr<const ClassificationProvider>> assistants_;
};

} // namespace sorvik
