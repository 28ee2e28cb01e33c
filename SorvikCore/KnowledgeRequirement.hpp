// A condition that an item must meet before a knowledge entry's safety statement holds for it.
// Whether it is met is decided elsewhere; this carries the condition and words it.
#pragma once

#include "SorvikCore/EnumTable.hpp"
#include "SorvikCore/Json.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sorvik {

struct KnowledgeRequirement {
    enum class Kind {
        ownerApplicationNotRunning,
        unmodifiedForDays,
        noDatabaseFiles,
        noSourceControl,
        noCredentialFiles,
        isDirectory,
    };

    Kind kind = Kind::isDirectory;
    // Used by unmodifiedForDays only.
    std::optional<std::int64_t> days{};

    // The sentence shown when the item meets the requirement.
    std::string explanation() const;
    // The sentence shown when it does not.
    std::string failureExplanation() const;

    friend bool operator==(const KnowledgeRequirement&, const KnowledgeRequirement&) = default;
};

inline constexpr EnumTable<KnowledgeRequirement::Kind, 6> knowledgeRequirementKindTable{{
    "ownerApplicationNotRunning",
    "unmodifiedForDays",
    "noDatabaseFiles",
    "noSourceControl",
    "noCredentialFiles",
    "isDirectory",
}};

constexpr std::string_view rawValue(KnowledgeRequirement::Kind kind) {
    return knowledgeRequirementKindTable.name(kind);
}

// Exact, case-sensitive match of a case name.
constexpr std::optional<KnowledgeRequirement::Kind>
knowledgeRequirementKindFromRawValue(std::string_view text) {
    return knowledgeRequirementKindTable.parse(text);
}

void to_json(Json& json, KnowledgeRequirement::Kind kind);
void from_json(const Json& json, KnowledgeRequirement::Kind& kind);
void to_json(Json& json, const KnowledgeRequirement& requirement);
void from_json(const Json& json, KnowledgeRequirement& requirement);

} // namespace sorvik
