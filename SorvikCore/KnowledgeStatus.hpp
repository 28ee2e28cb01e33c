// The review state of a knowledge entry.
#pragma once

#include "SorvikCore/EnumTable.hpp"
#include "SorvikCore/Json.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace sorvik {

enum class KnowledgeStatus { draft, verified, disputed, deprecated };

inline constexpr EnumTable<KnowledgeStatus, 4> knowledgeStatusTable{
    {"draft", "verified", "disputed", "deprecated"}};

constexpr std::string_view rawValue(KnowledgeStatus status) {
    return knowledgeStatusTable.name(status);
}

// Exact, case-sensitive match of a case name.
constexpr std::optional<KnowledgeStatus> knowledgeStatusFromRawValue(std::string_view text) {
    return knowledgeStatusTable.parse(text);
}

std::string title(KnowledgeStatus status);

void to_json(Json& json, KnowledgeStatus status);
void from_json(const Json& json, KnowledgeStatus& status);

} // namespace sorvik
