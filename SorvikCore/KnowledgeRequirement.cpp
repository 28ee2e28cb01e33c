/*
 * Turns a requirement into the sentence for a met or an unmet condition and carries it to and from
 * JSON. Both sentences come from one table row, picked by the kind, and pass through the same
 * helper to the text lookup, where the row's English text serves as the default. In JSON the kind
 * travels as its case name, with the day count beside it as an optional value.
 */
#include "SorvikCore/KnowledgeRequirement.hpp"

#include "SorvikCore/L10n.hpp"

namespace sorvik {

namespace {

struct Texts {
    std::string_view metKey, metText;
    std::string_view failedKey, failedText;
};

// Indexed by the numeric value of Kind, so the rows must keep the order of the enum:
// noDatabaseFiles has the value 2 and takes the third row. A new kind without a row in its place
// would get another kind's sentence or read past the end.
constexpr Texts texts[] = {
    {"knowledge.requirement.notRunning", "The app that owns it is not running.",
     "knowledge.requirement.notRunning.failed", "The app that owns this data is running right now."},
    {"knowledge.requirement.unmodified", "Nothing inside changed in the last %ld day(s).",
     "knowledge.requirement.unmodified.failed", "Something inside changed in the last %ld day(s)."},
    {"knowledge.requirement.noDatabases", "It contains no database files.",
     "knowledge.requirement.noDatabases.failed",
     "It contains database files, which do not fit this description."},
    {"knowledge.requirement.noRepository", "It contains no version-control repository.",
     "knowledge.requirement.noRepository.failed",
     "It contains a version-control repository, which does not fit this description."},
    {"knowledge.requirement.noCredentials", "It contains nothing that looks like credentials or keys.",
     "knowledge.requirement.noCredentials.failed", "It contains files that look like credentials or keys."},
    {"knowledge.requirement.directory", "It is a folder.", "knowledge.requirement.directory.failed",
     "This is not a folder, so the entry does not apply."},
};

std::string worded(const KnowledgeRequirement& requirement, std::string_view key, std::string_view text) {
    // The day count fills the "%ld" that this kind's texts carry; a requirement without days is
    // worded with 0.
    if (requirement.kind == KnowledgeRequirement::Kind::unmodifiedForDays)
        return L10n::format(key, text, {requirement.days.value_or(0)});
    return L10n::string(key, text);
}

} // namespace

std::string KnowledgeRequirement::explanation() const {
    const auto& t = texts[static_cast<std::size_t>(kind)];
    return worded(*this, t.metKey, t.metText);
}

std::string KnowledgeRequirement::failureExplanation() const {
    const auto& t = texts[static_cast<std::size_t>(kind)];
    return worded(*this, t.failedKey, t.failedText);
}

void to_json(Json& json, KnowledgeRequirement::Kind kind) {
    json = rawValue(kind);
}

void from_json(const Json& json, KnowledgeRequirement::Kind& kind) {
    kind = knowledgeRequirementKindTable.decode(json::decode<std::string>(json));
}

void to_json(Json& json, const KnowledgeRequirement& requirement) {
    json = Json{{"kind", requirement.kind}};
    json::putOptional(json, "days", requirement.days);
}

void from_json(const Json& json, KnowledgeRequirement& requirement) {
    json::requireObject(json, "KnowledgeRequirement");
    // Both values are read before the assignment, so an exception from either leaves the target as
    // it was.
    requirement = KnowledgeRequirement{
        .kind = json::required<KnowledgeRequirement::Kind>(json, "kind"),
        .days = json::optional<std::int64_t>(json, "days"),
    };
}

} // namespace sorvik
