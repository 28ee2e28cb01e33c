// Where a cleanup run stands. Every state but `running` is final. Written as its case name.
#pragma once

#include "SorvikCore/EnumTable.hpp"
#include "SorvikCore/Json.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace sorvik {

enum class CleanupOperationState {
    running,
    completed,           // no item was skipped or failed
    completedWithIssues, // at least one item was skipped or failed
    cancelled,           // stopped on request
    interrupted,         // the application ended during the run; set by recovery
    dryRun,              // a simulation: nothing was moved
};

inline constexpr EnumTable<CleanupOperationState, 6> cleanupOperationStateTable{
    {"running", "completed", "completedWithIssues", "cancelled", "interrupted", "dryRun"}};

constexpr std::string_view rawValue(CleanupOperationState state) {
    return cleanupOperationStateTable.name(state);
}

// Exact, case-sensitive match of a case name.
constexpr std::optional<CleanupOperationState> cleanupOperationStateFromRawValue(std::string_view text) {
    return cleanupOperationStateTable.parse(text);
}

inline void to_json(Json& json, CleanupOperationState state) {
    json = rawValue(state);
}

inline void from_json(const Json& json, CleanupOperationState& state) {
    state = cleanupOperationStateTable.decode(json::decode<std::string>(json));
}

} // namespace sorvik
