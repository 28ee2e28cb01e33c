// What loading knowledge decided: the base to use, what went wrong on the way, and the version of
// an installed pack that verified but was not newer than the built-in one.
#pragma once

#include "SorvikKnowledge/KnowledgeBase.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sorvik {

struct KnowledgeLoadReport {
    KnowledgeBase base;
    // Complete user-facing sentences; empty when all went well.
    std::vector<std::string> failures{};
    std::optional<std::int64_t> rejectedInstalledVersion{};

    friend bool operator==(const KnowledgeLoadReport&, const KnowledgeLoadReport&) = default;
};

} // namespace sorvik
