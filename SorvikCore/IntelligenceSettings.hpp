// The user's switches of the optional classification providers: the on-device model, the remote
// assistant (which needs recorded consent), path redaction, the knowledge base and feedback sharing.
#pragma once

#include "SorvikCore/Date.hpp"
#include "SorvikCore/Json.hpp"

#include <optional>

namespace sorvik {

// A default-constructed value holds the defaults, which reading also falls back to.
struct IntelligenceSettings {
    bool localModelEnabled = false;
    bool remoteProviderEnabled = false;
    std::optional<Date> remoteConsentGrantedAt;
    bool redactPathsForRemote = true;
    bool knowledgeBaseEnabled = true;
    bool feedbackSharingOptIn = false;

    // Switched on and consented to.
    bool remoteProviderAllowed() const { return remoteProviderEnabled && remoteConsentGrantedAt.has_value(); }

    friend bool operator==(const IntelligenceSettings&, const IntelligenceSettings&) = default;
};

void to_json(Json& json, const IntelligenceSettings& settings);
// Lenient: a missing or null key takes its default; a present value of the wrong type fails.
void from_json(const Json& json, IntelligenceSettings& settings);

} // namespace sorvik
