#include "Sorvik/Explorer/ExplorerRow.hpp"

namespace sorvik {

// The rank is the level's ordinal: the levels are declared in their order of strictness.
static_assert(static_cast<int>(SafetyLevel::safe) == 0 && static_cast<int>(SafetyLevel::protected_) == 5);

ExplorerRow ExplorerRow::make(const FileNode& node, const ExplorerSnapshot::SafetyMap& effectiveSafety) {
    if (const auto found = effectiveSafety.find(node.id); found != effectiveSafety.end())
        return {&node, found->second};
    return {&node, node.effectiveSafety()};
}

double ExplorerRow::modifiedSortKey() const {
    if (const auto date = node->newestModifiedAt ? node->newestModifiedAt : node->modifiedAt)
        return date->secondsSinceReference;
    return 0;
}

} // namespace sorvik
