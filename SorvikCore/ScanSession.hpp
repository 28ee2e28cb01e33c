// The record of one scan run: identity, scope, times, state, totals, the rule-catalogue version
// its nodes were classified with, and the scanned volume.
#pragma once

#include "SorvikCore/Date.hpp"
#include "SorvikCore/Json.hpp"
#include "SorvikCore/ScanScope.hpp"
#include "SorvikCore/ScanSessionState.hpp"
#include "SorvikCore/ScanSummary.hpp"
#include "SorvikCore/Uuid.hpp"
#include "SorvikCore/VolumeInfo.hpp"

#include <cstdint>
#include <optional>

namespace sorvik {

struct ScanSession {
    Uuid id; // fixed at creation
    ScanScope scope;
    Date startedAt;                 // fixed by the first save
    std::optional<Date> finishedAt; // absent while running and when the run never ended
    ScanSessionState state = ScanSessionState::inProgress;
    ScanSummary summary;
    // A session restored with another catalogue version has its nodes classified again.
    std::int64_t ruleCatalogVersion = 1;
    std::optional<VolumeInfo> volume;

    // Seconds from start to end; none while the session has no end.
    std::optional<double> duration() const;

    friend bool operator==(const ScanSession&, const ScanSession&) = default;
};

void to_json(Json& json, const ScanSession& session);
// "finishedAt" and "volume" may be missing or null; every other key is required.
void from_json(const Json& json, ScanSession& session);

} // namespace sorvik
