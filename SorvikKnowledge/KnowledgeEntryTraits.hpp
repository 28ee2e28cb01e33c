// What the conflict, confidence and explanation rules read alike from a matched entry: whether its
// content comes back by itself or would be missed, and who published its sources.
#pragma once

#include "SorvikCore/KnowledgeEntry.hpp"
#include "SorvikCore/SourceReference.hpp"

#include <string>
#include <vector>

namespace sorvik::KnowledgeEntryTraits {

// Content that comes back by itself (a cache, temporary data, generated output or logs) and an
// own recommended level below highRisk.
bool isRegenerable(const KnowledgeEntry& entry);
// Content the user would miss: settings or user data, or an own recommended level of highRisk or
// protected. Never regenerable at the same time.
bool isImportant(const KnowledgeEntry& entry);
// Each publisher once, in the order first seen, joined by ", ".
std::string publishers(const std::vector<SourceReference>& sources);

} // namespace sorvik::KnowledgeEntryTraits
