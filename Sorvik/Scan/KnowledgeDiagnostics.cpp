/*
 * Condenses a knowledge base into a plain value that can be compared, keeping its descriptor and
 * warning messages beside the load failures passed in.
 */
#include "Sorvik/Scan/KnowledgeDiagnostics.hpp"

namespace sorvik {

KnowledgeDiagnostics KnowledgeDiagnostics::make(const KnowledgeBase& base,
                                                std::vector<std::string> loadFailures) {
    KnowledgeDiagnostics status{base.descriptor(), std::move(loadFailures), {}};
    for (const auto& issue : base.issues())
        if (issue.severity == KnowledgeValidationIssue::Severity::warning)
            status.validationWarnings.push_back(issue.message);
    return status;
}

} // namespace sorvik
