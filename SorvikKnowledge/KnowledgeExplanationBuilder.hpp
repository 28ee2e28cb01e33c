// The readable parts of a knowledge assessment: a headline on what the knowledge says about the
// item, separate notes, and a paragraph on how far to trust it. Stateless.
#pragma once

#include "SorvikClassification/ClassificationContext.hpp"
#include "SorvikCore/ClassificationFeedback.hpp"
#include "SorvikCore/ClassificationResult.hpp"
#include "SorvikCore/KnowledgeAssessment.hpp"

#include <optional>
#include <string>
#include <vector>

namespace sorvik::KnowledgeExplanationBuilder {

using Match = KnowledgeAssessment::Match;
using Conflict = KnowledgeAssessment::Conflict;

// What the first match says, after whom, and whether every source agrees; without a match, that the
// built-in rules alone explain the item.
std::string headline(const std::vector<Match>& matches, const std::vector<Conflict>& conflicts,
                     const ClassificationContext& context);

// The base verdict may be absent.
std::vector<std::string> notes(const std::vector<Match>& matches, const ClassificationResult* base,
                               const std::optional<ClassificationFeedback>& feedback);

// Never empty for an assessment whose community flag comes from the same matches.
std::string uncertainty(const std::vector<Match>& matches, const std::vector<Conflict>& conflicts,
                        bool isCommunityOnly);

// That the conclusion rests mainly on community reports.
std::string communityOnlyNote();

} // namespace sorvik::KnowledgeExplanationBuilder
