// What a location on disk holds, as a knowledge entry describes it.
#pragma once

#include "SorvikCore/EnumTable.hpp"
#include "SorvikCore/Json.hpp"
#include "SorvikCore/SafetyLevel.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace sorvik {

enum class KnowledgeContentKind {
    cache,
    temporaryData,
    generatedOutput,
    logs,
    applicationSupport,
    settings,
    userData,
    mixed,
};

inline constexpr EnumTable<KnowledgeContentKind, 8> knowledgeContentKindTable{{
    "cache",
    "temporaryData",
    "generatedOutput",
    "logs",
    "applicationSupport",
    "settings",
    "userData",
    "mixed",
}};

constexpr std::string_view rawValue(KnowledgeContentKind kind) {
    return knowledgeContentKindTable.name(kind);
}

// Exact, case-sensitive match of a case name.
constexpr std::optional<KnowledgeContentKind> knowledgeContentKindFromRawValue(std::string_view text) {
    return knowledgeContentKindTable.parse(text);
}

std::string title(KnowledgeContentKind kind);
std::string summary(KnowledgeContentKind kind);
bool isDisposable(KnowledgeContentKind kind);
// The least strict level an entry about this kind of content may recommend.
SafetyLevel safetyFloor(KnowledgeContentKind kind);

void to_json(Json& json, KnowledgeContentKind kind);
void from_json(const Json& json, KnowledgeContentKind& kind);

} // namespace sorvik
