/*
 * Gives a status its localized title and converts it to and from its case name in JSON.
 */
#include "SorvikCore/KnowledgeStatus.hpp"

#include "SorvikCore/L10n.hpp"

namespace sorvik {

std::string title(KnowledgeStatus status) {
    switch (status) {
    case KnowledgeStatus::draft:
        return L10n::string("knowledge.status.draft", "Draft");
    case KnowledgeStatus::verified:
        return L10n::string("knowledge.status.verified", "Verified");
    case KnowledgeStatus::disputed:
        return L10n::string("knowledge.status.disputed", "Sources disagree");
    case KnowledgeStatus::deprecated:
        return L10n::string("knowledge.status.deprecated", "Outdated");
    }
    // Reached by a value outside the enum, which gets an empty title. The switch has no default
    // label, so the compiler can warn when a new status lacks a case.
    return {};
}

void to_json(Json& json, KnowledgeStatus status) {
    json = rawValue(status);
}

void from_json(const Json& json, KnowledgeStatus& status) {
    status = knowledgeStatusTable.decode(json::decode<std::string>(json));
}

} // namespace sorvik
