// How far a rule's verdict reaches into a matched folder.
#pragma once

#include "SorvikCore/EnumTable.hpp"

#include <string_view>

namespace sorvik {

enum class RuleScope {
    item,      // the matched item only; what lies inside is classified on its own
    subtree,   // the item and everything inside; inside, only the rule's refinements are tried
    container, // inherited by what lies inside, but the whole catalogue is tried there first
};

inline constexpr EnumTable<RuleScope, 3> ruleScopeTable{{"item", "subtree", "container"}};

constexpr std::string_view name(RuleScope scope) {
    return ruleScopeTable.name(scope);
}

} // namespace sorvik
