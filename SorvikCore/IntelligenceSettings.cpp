/*
 * Writes the switches as a JSON object and reads them back. The writer leaves an absent consent
 * date out, and the reader takes that missing key as no consent, so the two agree.
 */
#include "SorvikCore/IntelligenceSettings.hpp"

namespace sorvik {

void to_json(Json& json, const IntelligenceSettings& settings) {
    json = Json{
        {"localModelEnabled", settings.localModelEnabled},
        {"remoteProviderEnabled", settings.remoteProviderEnabled},
        {"redactPathsForRemote", settings.redactPathsForRemote},
        {"knowledgeBaseEnabled", settings.knowledgeBaseEnabled},
        {"feedbackSharingOptIn", settings.feedbackSharingOptIn},
    };
    json::putOptional(json, "remoteConsentGrantedAt", settings.remoteConsentGrantedAt);
}

void from_json(const Json& json, IntelligenceSettings& settings) {
    json::requireObject(json, "IntelligenceSettings");
    // Fallbacks come from a default-constructed value, so the struct stays the one place that sets
    // them: reading `{}` gives redactPathsForRemote true and remoteProviderEnabled false.
    const IntelligenceSettings defaults;
    settings = IntelligenceSettings{
        .localModelEnabled = json::valueOr(json, "localModelEnabled", defaults.localModelEnabled),
        .remoteProviderEnabled = json::valueOr(json, "remoteProviderEnabled", defaults.remoteProviderEnabled),
        .remoteConsentGrantedAt = json::optional<Date>(json, "remoteConsentGrantedAt"),
        .redactPathsForRemote = json::valueOr(json, "redactPathsForRemote", defaults.redactPathsForRemote),
        .knowledgeBaseEnabled = json::valueOr(json, "knowledgeBaseEnabled", defaults.knowledgeBaseEnabled),
        .feedbackSharingOptIn = json::valueOr(json, "feedbackSharingOptIn", defaults.feedbackSharingOptIn),
    };
}

} // namespace sorvik
