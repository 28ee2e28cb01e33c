// Small rule catalogues and engines for tests of the classification engine, with the home folder
// /Users/ann and the built-in protected system roots.
#pragma once

#include "SorvikClassification/ClassificationEngine.hpp"

#include <string>
#include <utility>
#include <vector>

namespace sorvik::testing {

inline constexpr std::string_view engineHome = "/Users/ann";
inline constexpr double day = 86400;
inline const Date now{800'000'000};

inline Date daysAgo(double days) {
    return now.adding(-days * day);
}

// A rule's match from pattern texts.
inline RuleMatch matching(std::vector<std::string> paths, KindFilter kinds = KindFilter::anyItem,
                          RuleMatch::Extensions extensions = {}) {
    return RuleMatch(paths, kinds, std::move(extensions), {}, {}, 0, {});
}

inline ClassificationEngine engineWith(std::vector<ClassificationRule::Fields> rules) {
    std::vector<ClassificationRule> built;
    for (auto& fields : rules)
        built.emplace_back(std::move(fields));
    return ClassificationEngine(engineHome, RuleCatalog(std::move(built)));
}

inline ClassificationContext contextAt(const ClassificationEngine& engine, std::string_view path,
                                       NodeKind kind = NodeKind::directory) {
    NodeFlags flags;
    if (isContainer(kind))
        flags.insert(NodeFlags::directory);
    if (kind == NodeKind::package)
        flags.insert(NodeFlags::package);
    if (kind == NodeKind::symbolicLink)
        flags.insert(NodeFlags::symbolicLink);
    return ClassificationContext(engine.location(path), std::nullopt, kind, flags);
}

} // namespace sorvik::testing
