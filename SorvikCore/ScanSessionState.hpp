// Where a scan run stands. Written as its case name.
#pragma once

#include "SorvikCore/EnumTable.hpp"
#include "SorvikCore/Json.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace sorvik {

enum class ScanSessionState {
    inProgress,
    completed,
    cancelled,   // stopped by the user; results cover what was read
    interrupted, // the application ended while the scan ran; found at the next start
    failed,
};

inline constexpr EnumTable<ScanSessionState, 5> scanSessionStateTable{
    {"inProgress", "completed", "cancelled", "interrupted", "failed"}};

constexpr std::string_view rawValue(ScanSessionState state) {
    return scanSessionStateTable.name(state);
}

// Exact, case-sensitive match of a case name.
constexpr std::optional<ScanSessionState> scanSessionStateFromRawValue(std::string_view text) {
    return scanSessionStateTable.parse(text);
}

// Every state but `completed`.
constexpr bool isIncomplete(ScanSessionState state) {
    return state != ScanSessionState::completed;
}

std::string title(ScanSessionState state);

void to_json(Json& json, ScanSessionState state);
void from_json(const Json& json, ScanSessionState& state);

} // namespace sorvik
