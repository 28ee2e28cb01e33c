/*
 * Gives each pack origin a localised title for people and a fixed name for JSON, the name being
 * read and written through one table.
 */
#include "SorvikKnowledge/KnowledgePackOrigin.hpp"

#include "SorvikCore/L10n.hpp"

namespace sorvik {

std::string title(KnowledgePackOrigin origin) {
    switch (origin) {
    case KnowledgePackOrigin::bundled:
        return L10n::string("knowledge.origin.bundled", "Built into this version of Sorvik");
    case KnowledgePackOrigin::installed:
        return L10n::string("knowledge.origin.installed", "Installed knowledge pack");
    case KnowledgePackOrigin::none:
        return L10n::string("knowledge.origin.none", "No knowledge pack");
    }
    return {};
}

// Writes the table name, not the localised title, so the JSON does not depend on the language.
// Renaming a table entry changes the format.
void to_json(Json& json, KnowledgePackOrigin origin) {
    json = rawValue(origin);
}

void from_json(const Json& json, KnowledgePackOrigin& origin) {
    origin = knowledgePackOriginTable.decode(json::decode<std::string>(json));
}

} // namespace sorvik
