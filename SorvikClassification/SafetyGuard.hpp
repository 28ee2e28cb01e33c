// Merges a refined verdict (from the knowledge base or another refiner) into a base verdict so that
// the refinement can add knowledge but never make the verdict less careful: safety only rises, the
// action only becomes more conservative, a protected verdict keeps its safety, action, explanation
// and confidence, and community-only knowledge cannot push confidence high. Pure functions.
#pragma once

#include "SorvikCore/ClassificationResult.hpp"

#include <vector>

namespace sorvik::SafetyGuard {

// The base's evidence as it is, then each refined line whose kind and summary are new.
std::vector<Evidence> mergedEvidence(const ClassificationResult& base, const ClassificationResult& refined);

// `preferRefinedCategory` lets the refined category replace a base category that came from no real
// rule.
ClassificationResult merge(const ClassificationResult& base, const ClassificationResult& refined,
                           bool preferRefinedCategory);

} // namespace sorvik::SafetyGuard
