// What the diagnostics screen tells about the knowledge in use: the pack's descriptor, the failures
// of the last load and the loaded base's validation warnings.
#pragma once

#include "SorvikKnowledge/KnowledgeBase.hpp"
#include "SorvikKnowledge/KnowledgePackDescriptor.hpp"

#include <string>
#include <vector>

namespace sorvik {

struct KnowledgeDiagnostics {
    KnowledgePackDescriptor descriptor{};
    std::vector<std::string> loadFailures{};
    // The messages of the base's warning-level issues, in order; errors are left out.
    std::vector<std::string> validationWarnings{};

    static KnowledgeDiagnostics make(const KnowledgeBase& base, std::vector<std::string> loadFailures);

    friend bool operator==(const KnowledgeDiagnostics&, const KnowledgeDiagnostics&) = default;
};

} // namespace sorvik
