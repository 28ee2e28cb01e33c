// How strict a safety level the knowledge about one place supports, and how confident a verdict
// refined by that knowledge may be. Stateless.
#pragma once

#include "SorvikCore/ClassificationResult.hpp"
#include "SorvikCore/KnowledgeAssessment.hpp"
#include "SorvikCore/SafetyLevel.hpp"

namespace sorvik::KnowledgeConfidence {

// The strictest level the matches and conflicts support against the base verdict. A claim that the
// item would be missed, from an undocumented or weakly supported entry, raises a less strict base
// only as far as unknown.
SafetyLevel safetyLevel(const KnowledgeAssessment& assessment, const ClassificationResult& base);

// The refined confidence, within 0.05 to 0.95; the base confidence unchanged without a match.
// `adopt` says that the knowledge's own category replaces the base verdict's.
double confidence(const KnowledgeAssessment& assessment, bool adopt, double baseConfidence);

} // namespace sorvik::KnowledgeConfidence
