// The rules under which a knowledge pack may be shown to a user, checked all at once: every rule
// a pack breaks becomes an issue, in a fixed order, and validation always runs to the end.
#pragma once

#include "SorvikCore/Date.hpp"
#include "SorvikKnowledge/KnowledgePack.hpp"
#include "SorvikKnowledge/KnowledgeValidationIssue.hpp"

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

namespace sorvik::KnowledgePackValidator {

// Most characters (user-perceived) in a purpose summary, so that summaries stay original.
inline constexpr std::size_t maximumSummaryLength = 400;
// Most characters in one safety condition or contraindication.
inline constexpr std::size_t maximumConditionLength = 240;

// Lower-case hosts without "www.": Reddit's main and short-link hosts and two front ends.
const std::unordered_set<std::string>& redditHosts();
// The Stack Exchange network's main host, its meta site and six of its question-and-answer sites.
const std::unordered_set<std::string>& stackExchangeHosts();

// Pack-level issues, then each entry's issues in pack order, then the contradictory overlaps.
// Dates more than one day after `now` are in the future.
std::vector<KnowledgeValidationIssue> validate(const KnowledgePack& pack, Date now);

std::vector<KnowledgeValidationIssue> errors(const std::vector<KnowledgeValidationIssue>& issues);
std::vector<KnowledgeValidationIssue> warnings(const std::vector<KnowledgeValidationIssue>& issues);
bool hasErrors(const std::vector<KnowledgeValidationIssue>& issues);

} // namespace sorvik::KnowledgePackValidator
