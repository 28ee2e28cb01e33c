/*
 * Measures a session's length and converts a session to and from JSON, leaving each field type to
 * its own conversion.
 */
#include "SorvikCore/ScanSession.hpp"

namespace sorvik {

// Goes by the presence of an end time alone, not by the state, and may be fractional.
std::optional<double> ScanSession::duration() const {
    if (!finishedAt)
        return std::nullopt;
    return finishedAt->secondsSince(startedAt);
}

void to_json(Json& json, const ScanSession& session) {
    json = Json{
        {"id", session.id},
        {"scope", session.scope},
        {"startedAt", session.startedAt},
        {"state", session.state},
        {"summary", session.summary},
        {"ruleCatalogVersion", session.ruleCatalogVersion},
    };
    json::putOptional(json, "finishedAt", session.finishedAt);
    json::putOptional(json, "volume", session.volume);
}

void from_json(const Json& json, ScanSession& session) {
    json::requireObject(json, "ScanSession");
    // The whole value is built before it is assigned, so a missing key or a field that fails to
    // decode throws and leaves the caller's session as it was.
    session = ScanSession{
        .id = json::required<Uuid>(json, "id"),
        .scope = json::required<ScanScope>(json, "scope"),
        .startedAt = json::required<Date>(json, "startedAt"),
        .finishedAt = json::optional<Date>(json, "finishedAt"),
        .state = json::required<ScanSessionState>(json, "state"),
        .summary = json::required<ScanSummary>(json, "summary"),
        .ruleCatalogVersion = json::required<std::int64_t>(json, "ruleCatalogVersion"),
        .volume = json::optional<VolumeInfo>(json, "volume"),
    };
}

} // namespace sorvik
