/*
 * Sorts entries by whether losing their content matters and lists their publishers, so that
 * conflicts and explanations judge an entry by the same tests.
 */
#include "SorvikKnowledge/KnowledgeEntryTraits.hpp"

#include "SorvikCore/Text.hpp"
#include "SorvikKnowledge/PathRedactor.hpp"

namespace sorvik::KnowledgeEntryTraits {

bool isRegenerable(const KnowledgeEntry& entry) {
    return entry.maximumRecommendedSafetyLevel() < SafetyLevel::highRisk && isDisposable(entry.contentKind());
}

// An entry can fail both this test and isRegenerable, and then it joins neither side of a conflict
// between entries.
bool isImportant(const KnowledgeEntry& entry) {
    const auto kind = entry.contentKind();
    return entry.maximumRecommendedSafetyLevel() >= SafetyLevel::highRisk ||
           kind == KnowledgeContentKind::settings || kind == KnowledgeContentKind::userData;
}

std::string publishers(const std::vector<SourceReference>& sources) {
    std::vector<std::string> names;
    names.reserve(sources.size());
    for (const auto& source : sources)
        names.push_back(source.publisher);
    return text::joined(PathRedactor::uniqued(names), ", ");
}

} // namespace sorvik::KnowledgeEntryTraits
