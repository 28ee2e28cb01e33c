// What the diagnostics screen tells about the knowledge in use: the pack's descriptor, the failures
// of the last load, the loaded base's validation warnings and whether the user switched it on.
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
    bool isEnabled = true;

    static KnowledgeDiagnostics make(const KnowledgeBase& base, std::vector<std::string> loadFailures,
                                     bool isEnabled);

    friend bool operator==(const KnowledgeDiagnostics&, const KnowledgeDiagnostics&) = default;
};

} // namespace sorvik
