/*
 * Turns the user's settings into JSON and back, and holds the checks that go with storing them.
 * Reading takes its fallbacks from the one shared default value, so an absent key means what it
 * means for a new user. Numbers are carried over as they stand and bounded only on use. The
 * conversions do not test paths, so an entered path has to go through refusalOfEnteredPath before
 * it is kept.
 */
#include "SorvikCore/UserSettings.hpp"

#include "SorvikCore/Clamped.hpp"
#include "SorvikCore/L10n.hpp"
#include "SorvikCore/Text.hpp"

#include <limits>

namespace sorvik {

const UserSettings& UserSettings::defaults() {
    static const UserSettings settings;
    return settings;
}

std::int64_t UserSettings::effectiveMinimumSuggestionSize() const {
    // A stored -5 gives 0. The upper bound is the type's own maximum, so only the lower one has an
    // effect.
    return clamped<std::int64_t>(minimumSuggestionSize, 0, std::numeric_limits<std::int64_t>::max());
}

std::optional<std::string> UserSettings::refusalOfEnteredPath(std::string_view path) {
    // Only the encoding is judged; whether the folder exists plays no part.
    if (text::isValidUtf8(path))
        return std::nullopt;
    // The message must itself be valid text, so it shows the path with its bad bytes replaced.
    return L10n::format("settings.pathNotUtf8",
                        "\u201C%@\u201D cannot be used: its name is not valid UTF-8 text. Rename the folder "
                        "or choose another one.",
                        {FormatArgument(text::displayable(path))});
}

void to_json(Json& json, const UserSettings& settings) {
    // The key names are the file's format and must match those in from_json: a key renamed on one
    // side would be read as missing and fall back to its default.
    json = Json{
        {"hasCompletedOnboarding", settings.hasCompletedOnboarding},
        {"lastScopeKind", settings.lastScopeKind},
        {"exclusions", settings.exclusions},
        {"includeAppContainers", settings.includeAppContainers},
        {"crossVolumes", settings.crossVolumes},
        {"retentionThreshold", settings.retentionThreshold},
        {"minimumSuggestionSize", settings.minimumSuggestionSize},
        {"sizeMode", settings.sizeMode},
        {"duplicateOptions", settings.duplicateOptions},
        {"diagnosticPathLogging", settings.diagnosticPathLogging},
        {"intelligence", settings.intelligence},
        {"reduceVisualizationMotion", settings.reduceVisualizationMotion},
    };
    json::putOptional(json, "customScopePath", settings.customScopePath);
}

void from_json(const Json& json, UserSettings& settings) {
    json::requireObject(json, "UserSettings");
    const auto& base = UserSettings::defaults();
    // The new value is complete before it is assigned, so a reading that throws leaves the
    // caller's settings as they were. The initialisers must follow the order in which the fields
    // are declared, and a field left out here would silently keep its default.
    settings = UserSettings{
        .hasCompletedOnboarding = json::valueOr(json, "hasCompletedOnboarding", base.hasCompletedOnboarding),
        .lastScopeKind = json::valueOr(json, "lastScopeKind", base.lastScopeKind),
        .customScopePath = json::optional<std::string>(json, "customScopePath"),
        .exclusions = json::valueOr(json, "exclusions", base.exclusions),
        .includeAppContainers = json::valueOr(json, "includeAppContainers", base.includeAppContainers),
        .crossVolumes = json::valueOr(json, "crossVolumes", base.crossVolumes),
        .retentionThreshold = json::valueOr(json, "retentionThreshold", base.retentionThreshold),
        .minimumSuggestionSize = json::valueOr(json, "minimumSuggestionSize", base.minimumSuggestionSize),
        .sizeMode = json::valueOr(json, "sizeMode", base.sizeMode),
        .duplicateOptions = json::valueOr(json, "duplicateOptions", base.duplicateOptions),
        .diagnosticPathLogging = json::valueOr(json, "diagnosticPathLogging", base.diagnosticPathLogging),
        .intelligence = json::valueOr(json, "intelligence", base.intelligence),
        .reduceVisualizationMotion =
            json::valueOr(json, "reduceVisualizationMotion", base.reduceVisualizationMotion),
    };
}

} // namespace sorvik
