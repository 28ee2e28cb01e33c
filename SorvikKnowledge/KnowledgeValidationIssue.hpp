// One rule a knowledge pack breaks: how serious it is, which rule, which entry (none for the pack
// itself) and the English sentence shown to the pack's author and in diagnostics.
#pragma once

#include "SorvikCore/EnumTable.hpp"
#include "SorvikCore/Json.hpp"
#include "SorvikCore/Uuid.hpp"

#include <optional>
#include <string>

namespace sorvik {

struct KnowledgeValidationIssue {
    // An error blocks a pack file and drops the named entry; a warning only informs.
    enum class Severity { error, warning };

    enum class Code {
        unsupportedFormatVersion,
        invalidPackMetadata,
        duplicateEntryIdentifier,
        invalidPattern,
        emptyText,
        textTooLong,
        invalidConfidence,
        draftEntryInPack,
        missingSources,
        missingAttribution,
        missingLicense,
        insecureSourceURL,
        computedTierOnSource,
        redditSourceMustBeLinkOnly,
        duplicateSourceURL,
        inconsistentSourceIdentifier,
        futureDate,
        tooPermissiveForEvidence,
        tooPermissiveForContentKind,
        unparsableVersionRequirement,
        staleEntry,
        linkOnlyEvidenceOnly,
        overlappingContradictoryEntries,
    };

    Severity severity = Severity::error;
    Code code = Code::invalidPackMetadata;
    std::optional<Uuid> entryID{};
    std::string message{};

    // The severity every issue of this code has.
    static Severity severityOf(Code code);

    // "<code>|<entry UUID or ->|<message>", the identity in lists.
    std::string id() const;

    friend bool operator==(const KnowledgeValidationIssue&, const KnowledgeValidationIssue&) = default;
};

inline constexpr EnumTable<KnowledgeValidationIssue::Severity, 2> validationSeverityTable{
    {"error", "warning"}};

inline constexpr EnumTable<KnowledgeValidationIssue::Code, 23> validationCodeTable{{
    "unsupportedFormatVersion",
    "invalidPackMetadata",
    "duplicateEntryIdentifier",
    "invalidPattern",
    "emptyText",
    "textTooLong",
    "invalidConfidence",
    "draftEntryInPack",
    "missingSources",
    "missingAttribution",
    "missingLicense",
    "insecureSourceURL",
    "computedTierOnSource",
    "redditSourceMustBeLinkOnly",
    "duplicateSourceURL",
    "inconsistentSourceIdentifier",
    "futureDate",
    "tooPermissiveForEvidence",
    "tooPermissiveForContentKind",
    "unparsableVersionRequirement",
    "staleEntry",
    "linkOnlyEvidenceOnly",
    "overlappingContradictoryEntries",
}};

constexpr std::string_view rawValue(KnowledgeValidationIssue::Severity severity) {
    return validationSeverityTable.name(severity);
}

constexpr std::string_view rawValue(KnowledgeValidationIssue::Code code) {
    return validationCodeTable.name(code);
}

// Keys "severity", "code", "entryID" (left out when absent) and "message"; an unknown severity or
// code fails.
void to_json(Json& json, const KnowledgeValidationIssue& issue);
void from_json(const Json& json, KnowledgeValidationIssue& issue);

} // namespace sorvik

template <> struct std::hash<sorvik::KnowledgeValidationIssue> {
    std::size_t operator()(const sorvik::KnowledgeValidationIssue& issue) const noexcept;
};
