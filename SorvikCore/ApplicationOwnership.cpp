/*
 * Converts an ownership record to and from a JSON object. Both directions go through the same name
 * table, so a source written here reads back as the same case.
 */
#include "SorvikCore/ApplicationOwnership.hpp"

namespace sorvik {

void to_json(Json& json, const ApplicationOwnership& ownership) {
    json = Json{{"displayName", ownership.displayName},
                {"source", ApplicationOwnership::sourceNames.name(ownership.source)}};
    json::putOptional(json, "bundleIdentifier", ownership.bundleIdentifier);
    json::putOptional(json, "isInstalled", ownership.isInstalled);
    json::putOptional(json, "isRunning", ownership.isRunning);
}

void from_json(const Json& json, ApplicationOwnership& ownership) {
    json::requireObject(json, "ApplicationOwnership");
    // The values are positional and follow the field order, so swapping the two booleans would
    // still compile. A failed read leaves the target unchanged.
    ownership = ApplicationOwnership{
        json::required<std::string>(json, "displayName"),
        json::optional<std::string>(json, "bundleIdentifier"),
        json::optional<bool>(json, "isInstalled"),
        json::optional<bool>(json, "isRunning"),
        ApplicationOwnership::sourceNames.decode(json::required<std::string>(json, "source")),
    };
}

} // namespace sorvik
