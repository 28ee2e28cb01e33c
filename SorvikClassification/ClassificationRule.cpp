/*
 * Completes a rule's fields once, at construction, and hashes a finished rule through its
 * accessors. Because the hash sees the derived category path and limited action, a rule that
 * spelled them out and one that left them to the constructor hash alike, as their equality
 * requires.
 */
#include "SorvikClassification/ClassificationRule.hpp"

#include "SorvikCore/HashCombine.hpp"

#include <utility>

namespace sorvik {

ClassificationRule::ClassificationRule(Fields fields) : fields_(std::move(fields)) {
    // categoryPath() dereferences this optional unchecked, so it must hold a value from here on.
    // An empty list that was given explicitly counts as present and is kept.
    if (!fields_.categoryPath)
        fields_.categoryPath = std::vector<std::string>{displayName(fields_.category)};
    fields_.action = limited(fields_.action, fields_.safety);
}

} // namespace sorvik

std::size_t
std::hash<sorvik::ClassificationRule>::operator()(const sorvik::ClassificationRule& rule) const noexcept {
    using sorvik::hashCombine;
    std::size_t seed = 0;
    hashCombine(seed, rule.id());
    hashCombine(seed, rule.priority());
    hashCombine(seed, rule.match());
    hashCombine(seed, std::string(sorvik::rawValue(rule.category())));
    for (const auto& label : rule.categoryPath())
        hashCombine(seed, label);
    hashCombine(seed, static_cast<int>(rule.safety()));
    hashCombine(seed, rule.confidence() == 0 ? 0.0 : rule.confidence()); // -0 hashes as 0
    hashCombine(seed, rule.explanationTemplate());
    hashCombine(seed, std::string(sorvik::rawValue(rule.action())));
    hashCombine(seed, rule.origin());
    hashCombine(seed, static_cast<int>(rule.scope()));
    hashCombine(seed, rule.reproducible());
    hashCombine(seed, rule.packageManaged());
    // The flag hashed next tells an absent value from a stored -1, since both feed -1 here.
    hashCombine(seed, rule.safeWhenUnmodifiedForDays().value_or(-1));
    hashCombine(seed, rule.safeWhenUnmodifiedForDays().has_value());
    hashCombine(seed, rule.activeWithinDays());
    for (const auto& owner : rule.ownerBundleIdentifiers())
        hashCombine(seed, owner);
    for (const auto& line : rule.evidence())
        hashCombine(seed, line);
    hashCombine(seed, rule.refines().value_or(""));
    hashCombine(seed, rule.refines().has_value());
    hashCombine(seed, rule.isFallback());
    hashCombine(seed, rule.prefersChildrenAsCandidates());
    return seed;
}
