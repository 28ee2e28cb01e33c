// The journal record of one cleanup run, real or simulated, saved before any item is touched so a
// run cut off by a crash can be recognised at the next start.
#pragma once

#include "SorvikCore/CleanupOperationState.hpp"
#include "SorvikCore/Date.hpp"
#include "SorvikCore/Json.hpp"
#include "SorvikCore/Uuid.hpp"

#include <cstdint>
#include <optional>

namespace sorvik {

struct CleanupOperation {
    Uuid id;        // fixed once made
    Date createdAt; // fixed once made
    std::optional<Date> finishedAt;
    CleanupOperationState state = CleanupOperationState::running;
    bool isDryRun = false;
    std::int64_t plannedBytes = 0; // bytes on disk of the planned items
    std::int64_t movedBytes = 0;   // bytes on disk of the items moved to the Trash
    std::int64_t itemCount = 0;    // planned items

    friend bool operator==(const CleanupOperation&, const CleanupOperation&) = default;
};

void to_json(Json& json, const CleanupOperation& operation);
void from_json(const Json& json, CleanupOperation& operation);

} // namespace sorvik
