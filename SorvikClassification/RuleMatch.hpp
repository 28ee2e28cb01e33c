// Which items a rule covers: path patterns, item kinds, file extensions, a minimum size, project
// markers beside and inside the item, and excluding patterns. Matching allocates nothing.
#pragma once

#include "SorvikClassification/ClassificationContext.hpp"
#include "SorvikClassification/KindFilter.hpp"
#include "SorvikClassification/PathPattern.hpp"
#include "SorvikCore/ProjectMarkers.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace sorvik {

struct RuleMatch {
    using Extensions = std::set<std::string, std::less<>>;

    std::vector<PathPattern> paths; // at least one must match; none means no path condition
    KindFilter kinds = KindFilter::anyItem;
    Extensions extensions; // lower-case, without the dot
    ProjectMarkers parentMarkers;
    ProjectMarkers ownMarkers;
    std::int64_t minimumSize = 0; // logical or allocated size, when above 0
    std::vector<PathPattern> excluding;

    RuleMatch() = default;
    // Compiles the path and excluding pattern texts.
    RuleMatch(std::span<const std::string> paths, KindFilter kinds, Extensions extensions,
              ProjectMarkers parentMarkers, ProjectMarkers ownMarkers, std::int64_t minimumSize,
              std::span<const std::string> excluding);

    bool matches(const ClassificationContext& context) const;

    // Whether the path condition could hold for some direct child of the folder; kinds, extensions,
    // size and markers are not consulted.
    bool canMatchChild(std::span<const std::string> components,
                       std::optional<std::int64_t> homeComponentCount) const;

    bool needsOwnMarkers() const { return !ownMarkers.isEmpty(); }

    bool operator==(const RuleMatch&) const = default;
};

} // namespace sorvik

template <> struct std::hash<sorvik::RuleMatch> {
    std::size_t operator()(const sorvik::RuleMatch& match) const noexcept;
};
