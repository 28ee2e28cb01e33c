/*
 * Gives validation issues their severity, an identity text, a JSON form and a hash. Severities and
 * codes are written as their names in the enum tables and read back through the same tables.
 */
#include "SorvikKnowledge/KnowledgeValidationIssue.hpp"

#include "SorvikCore/HashCombine.hpp"

namespace sorvik {

// A code not listed here falls to the default, so a newly added one is an error until it is
// listed.
KnowledgeValidationIssue::Severity KnowledgeValidationIssue::severityOf(Code code) {
    switch (code) {
    case Code::duplicateSourceURL:
    case Code::unparsableVersionRequirement:
    case Code::staleEntry:
    case Code::linkOnlyEvidenceOnly:
        return Severity::warning;
    default:
        return Severity::error;
    }
}

std::string KnowledgeValidationIssue::id() const {
    return std::string(rawValue(code)) + "|" + (entryID ? entryID->string() : "-") + "|" + message;
}

void to_json(Json& json, const KnowledgeValidationIssue& issue) {
    json = Json{
        {"severity", rawValue(issue.severity)},
        {"code", rawValue(issue.code)},
        {"message", issue.message},
    };
    json::putOptional(json, "entryID", issue.entryID);
}

void from_json(const Json& json, KnowledgeValidationIssue& issue) {
    json::requireObject(json, "KnowledgeValidationIssue");
    // The severity is taken from the JSON as stored and is not worked out again from the code.
    issue = KnowledgeValidationIssue{
        .severity = validationSeverityTable.decode(json::required<std::string>(json, "severity")),
        .code = validationCodeTable.decode(json::required<std::string>(json, "code")),
        .entryID = json::optional<Uuid>(json, "entryID"),
        .message = json::required<std::string>(json, "message"),
    };
}

} // namespace sorvik

std::size_t std::hash<sorvik::KnowledgeValidationIssue>::operator()(
    const sorvik::KnowledgeValidationIssue& issue) const noexcept {
    // Hashes the same four fields that equality compares, so equal issues hash alike.
    return sorvik::hashValues(std::string_view(rawValue(issue.severity)),
                              std::string_view(rawValue(issue.code)), issue.entryID, issue.message);
}
