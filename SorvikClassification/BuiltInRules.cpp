/*
 * Turns rule definitions into finished ClassificationRule objects and joins the group lists into
 * one. A group function such as virtualMachineRules passes its definitions through make, which
 * swaps the English texts for their translations and hands the patterns to RuleMatch. Then all
 * calls the group functions one by one and copies their results into a list of its own. The lists
 * live in function-local statics, while make itself keeps no state.
 */
#include "SorvikClassification/BuiltInRules.hpp"

#include "SorvikCore/L10n.hpp"

namespace sorvik::BuiltInRules {

ClassificationRule make(const Definition& definition) {
    // For the id "vm.bundles" the keys become "rule.vm.bundles.explanation" and
    // "rule.vm.bundles.evidence.0", so renaming an id cuts the rule off from its translations.
    const std::string stem = "rule." + definition.id;
    std::optional<std::vector<std::string>> categoryPath;
    // An empty path stays nullopt instead of becoming an empty list, which keeps "no path given"
    // distinct.
    if (!definition.categoryPath.empty()) {
        categoryPath.emplace();
        for (const auto& component : definition.categoryPath)
            categoryPath->push_back(L10n::string("rulePath." + component, component));
    }
    std::vector<std::string> evidence;
    // Keys count from 0 by position, so inserting or reordering evidence lines changes which
    // translation each one gets.
    for (std::size_t n = 0; n < definition.evidence.size(); ++n)
        evidence.push_back(L10n::string(stem + ".evidence." + std::to_string(n), definition.evidence[n]));

    return ClassificationRule({
        .id = definition.id,
        .priority = definition.priority,
        .match =
            RuleMatch(definition.paths, definition.kinds, definition.extensions, definition.parentMarkers,
                      definition.ownMarkers, definition.minimumSize, definition.excluding),
        .category = definition.category,
        .categoryPath = std::move(categoryPath),
        .safety = definition.safety,
        .confidence = definition.confidence,
        .explanationTemplate = L10n::string(stem + ".explanation", definition.explanation),
        .action = definition.action,
        .origin = definition.origin,
        .scope = definition.scope,
        .reproducible = definition.reproducible,
        .packageManaged = definition.packageManaged,
        .safeWhenUnmodifiedForDays = definition.safeWhenUnmodifiedForDays,
        .activeWithinDays = definition.activeWithinDays,
        .ownerBundleIdentifiers = definition.ownerBundleIdentifiers,
        .evidence = std::move(evidence),
        .refines = definition.refines,
        .isFallback = definition.isFallback,
        .prefersChildrenAsCandidates = definition.prefersChildrenAsCandidates,
    });
}

const std::vector<ClassificationRule>& all() {
    static const std::vector<ClassificationRule> rules = [] {
        std::vector<ClassificationRule> joined;
        using Group = const std::vector<ClassificationRule>& (*)();
        const Group groups[] = {libraryRules,        cacheRules,    logAndTemporaryRules, developerRules,
                                virtualMachineRules, downloadRules, userDataRules};
        for (const auto group : groups) {
            // The rules are copied, since the group's own list is const and is handed out to other
            // callers too.
            const auto& rules = group();
            joined.insert(joined.end(), rules.begin(), rules.end());
        }
        return joined;
    }();
    return rules;
}

} // namespace sorvik::BuiltInRules
