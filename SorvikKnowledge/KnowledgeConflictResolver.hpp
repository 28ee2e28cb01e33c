// Where the knowledge about one place disagrees: entries with each other, with the built-in rule's
// verdict, with what the scan saw inside the item, an entry with its own disputed status, and the
// knowledge with the user's earlier feedback. Stateless.
#pragma once

#include "SorvikCore/ClassificationFeedback.hpp"
#include "SorvikCore/ClassificationResult.hpp"
#include "SorvikCore/KnowledgeAssessment.hpp"

#include <optional>
#include <string>
#include <vector>

namespace sorvik::KnowledgeConflictResolver {

using Match = KnowledgeAssessment::Match;
using Conflict = KnowledgeAssessment::Conflict;

// In the order betweenEntries, disputedEntry (one per disputed entry), withBuiltInRule,
// withLocalEvidence (one per entry whose item fails its requirements) and withUserFeedback. The
// base verdict may be absent.
std::vector<Conflict> conflicts(const std::vector<Match>& matches, const ClassificationResult* base,
                                const std::optional<ClassificationFeedback>& feedback);

// "<publishers> (<tier>): <purpose>", the tier's title standing in for an entry without sources.
std::string claim(const Match& match);

} // namespace sorvik::KnowledgeConflictResolver
