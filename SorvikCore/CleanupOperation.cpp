/*
 * Converts the record of a cleanup run to and from JSON, with the finish time as its one optional
 * field.
 */
#include "SorvikCore/CleanupOperation.hpp"

namespace sorvik {

void to_json(Json& json, const CleanupOperation& operation) {
    json = Json{
        {"id", operation.id},
        {"createdAt", operation.createdAt},
        {"state", operation.state},
        {"isDryRun", operation.isDryRun},
        {"plannedBytes", operation.plannedBytes},
        {"movedBytes", operation.movedBytes},
        {"itemCount", operation.itemCount},
    };
    // Kept out of the list above because a run may have no finish time yet; it has to come after
    // that assignment, which replaces the value.
    json::putOptional(json, "finishedAt", operation.finishedAt);
}

void from_json(const Json& json, CleanupOperation& operation) {
    json::requireObject(json, "CleanupOperation");
    // Counts and byte totals are taken as written, with no check between planned and moved
    // amounts.
    operation = CleanupOperation{
        .id = json::required<Uuid>(json, "id"),
        .createdAt = json::required<Date>(json, "createdAt"),
        .finishedAt = json::optional<Date>(json, "finishedAt"),
        .state = json::required<CleanupOperationState>(json, "state"),
        .isDryRun = json::required<bool>(json, "isDryRun"),
        .plannedBytes = json::required<std::int64_t>(json, "plannedBytes"),
        .movedBytes = json::required<std::int64_t>(json, "movedBytes"),
        .itemCount = json::required<std::int64_t>(json, "itemCount"),
    };
}

} // namespace sorvik
