/*
 * Tests one item against the conditions of a rule, and a folder against its path condition alone.
 * The constructor turns pattern texts into compiled patterns once, so matches and canMatchChild
 * only read them. The hash folds in the same fields that the defaulted equality compares, so equal
 * values hash alike.
 */
#include "SorvikClassification/RuleMatch.hpp"

#include "SorvikCore/HashCombine.hpp"

#include <algorithm>

namespace sorvik {

namespace {

std::vector<PathPattern> compiled(std::span<const std::string> texts) {
    std::vector<PathPattern> patterns;
    patterns.reserve(texts.size());
    for (const auto& text : texts)
        patterns.emplace_back(text);
    return patterns;
}

bool anyMatches(const std::vector<PathPattern>& patterns, const ClassificationLocation& location) {
    return std::any_of(patterns.begin(), patterns.end(), [&](const PathPattern& pattern) {
        return pattern.matches(location.components, location.homeComponentCount);
    });
}

} // namespace

// Inside the parentheses each name means the parameter, not the member that shares it.
RuleMatch::RuleMatch(std::span<const std::string> paths, KindFilter kinds, Extensions extensions,
                     ProjectMarkers parentMarkers, ProjectMarkers ownMarkers, std::int64_t minimumSize,
                     std::span<const std::string> excluding)
    : paths(compiled(paths)), kinds(kinds), extensions(std::move(extensions)), parentMarkers(parentMarkers),
      ownMarkers(ownMarkers), minimumSize(minimumSize), excluding(compiled(excluding)) {}

// Cheap tests first; only the last two walk the path.
bool RuleMatch::matches(const ClassificationContext& context) const {
    if (!kinds.accepts(context.kind))
        return false;
    // A folder never meets an extension condition, even when the kinds accept it and its name ends
    // in .deb.
    if (!extensions.empty()) {
        if (context.kind != NodeKind::file && context.kind != NodeKind::package)
            return false;
        if (!extensions.contains(std::string_view(context.fileExtension)))
            return false;
    }
    // Either size is enough: with a minimum of 100, an item of 40 allocated and 120 logical
    // passes.
    if (minimumSize > 0 && context.allocatedSize < minimumSize && context.logicalSize < minimumSize)
        return false;
    if (!parentMarkers.isEmpty() && context.parentMarkers.isDisjoint(parentMarkers))
        return false;
    // Own markers not yet known count as no match.
    if (needsOwnMarkers() && (!context.ownMarkers || context.ownMarkers->isDisjoint(ownMarkers)))
        return false;
    // The emptiness test is needed because any_of over no patterns is false, which would reject
    // every item.
    if (!paths.empty() && !anyMatches(paths, context.location))
        return false;
    return !anyMatches(excluding, context.location);
}

bool RuleMatch::canMatchChild(std::span<const std::string> components,
                              std::optional<std::int64_t> homeComponentCount) const {
    // Excluding patterns are not consulted either, so a yes may still end in no match.
    return paths.empty() || std::any_of(paths.begin(), paths.end(), [&](const PathPattern& pattern) {
               return pattern.canMatchChild(components, homeComponentCount);
           });
}

} // namespace sorvik

std::size_t std::hash<sorvik::RuleMatch>::operator()(const sorvik::RuleMatch& match) const noexcept {
    std::size_t seed = 0;
    for (const auto& pattern : match.paths)
        sorvik::hashCombine(seed, pattern);
    sorvik::hashCombine(seed, match.kinds);
    // The set iterates in sorted order, so insertion order cannot change the hash.
    for (const auto& extension : match.extensions)
        sorvik::hashCombine(seed, extension);
    sorvik::hashCombine(seed, match.parentMarkers);
    sorvik::hashCombine(seed, match.ownMarkers);
    sorvik::hashCombine(seed, match.minimumSize);
    for (const auto& pattern : match.excluding)
        sorvik::hashCombine(seed, pattern);
    return seed;
}
