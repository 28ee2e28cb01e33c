/*
 * Gives each kind of regenerability its localised title, says whether the content can come back
 * without the user redoing work, and converts the kind to and from its JSON name.
 */
#include "SorvikCore/Regenerability.hpp"

#include "SorvikCore/L10n.hpp"

namespace sorvik {

std::string title(Regenerability regenerability) {
    switch (regenerability) {
    case Regenerability::automatic:
        return L10n::string("knowledge.regen.automatic", "Recreated automatically");
    case Regenerability::onDemand:
        return L10n::string("knowledge.regen.onDemand", "Recreated on demand (rebuild or download)");
    case Regenerability::manual:
        return L10n::string("knowledge.regen.manual", "Only from a backup or by redoing the work");
    case Regenerability::none:
        return L10n::string("knowledge.regen.none", "Cannot be recreated");
    }
    // Only a value that is no enumerator gets here and yields an empty title; a new enumerator
    // needs its own case above.
    return {};
}

// Manual counts as not recreatable, since it depends on a backup or on repeating the work.
bool isRecreatable(Regenerability regenerability) {
    return regenerability == Regenerability::automatic || regenerability == Regenerability::onDemand;
}

void to_json(Json& json, Regenerability regenerability) {
    json = rawValue(regenerability);
}

void from_json(const Json& json, Regenerability& regenerability) {
    regenerability = regenerabilityTable.decode(json::decode<std::string>(json));
}

} // namespace sorvik
