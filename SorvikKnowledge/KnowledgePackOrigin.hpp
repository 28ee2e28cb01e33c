// Where the knowledge pack in use came from: built into this version, installed by the user, or
// nowhere (no pack could be loaded).
#pragma once

#include "SorvikCore/EnumTable.hpp"
#include "SorvikCore/Json.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace sorvik {

enum class KnowledgePackOrigin { bundled, installed, none };

inline constexpr EnumTable<KnowledgePackOrigin, 3> knowledgePackOriginTable{{"bundled", "installed", "none"}};

constexpr std::string_view rawValue(KnowledgePackOrigin origin) {
    return knowledgePackOriginTable.name(origin);
}

// Exact, case-sensitive match of a case name.
constexpr std::optional<KnowledgePackOrigin> knowledgePackOriginFromRawValue(std::string_view text) {
    return knowledgePackOriginTable.parse(text);
}

std::string title(KnowledgePackOrigin origin);

void to_json(Json& json, KnowledgePackOrigin origin);
void from_json(const Json& json, KnowledgePackOrigin& origin);

} // namespace sorvik
