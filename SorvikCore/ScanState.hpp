// How far a node's listing has got. Written to JSON and stored as its raw number.
#pragma once

#include "SorvikCore/EnumTable.hpp"
#include "SorvikCore/Json.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sorvik {

enum class ScanState : std::uint8_t {
    pending,      // known but not yet listed
    scanning,     // listing under way
    complete,     // listed completely
    partial,      // listing stopped early or left out entries it could not examine; contents incomplete
    inaccessible, // listing failed
    skipped,      // not descended
};

inline constexpr EnumTable<ScanState, 6> scanStateTable{
    {"pending", "scanning", "complete", "partial", "inaccessible", "skipped"}};

constexpr std::uint8_t rawValue(ScanState state) {
    return static_cast<std::uint8_t>(state);
}

// 0 to 5 give a state; any other value gives none.
constexpr std::optional<ScanState> scanStateFromRawValue(std::uint8_t raw) {
    return raw <= rawValue(ScanState::skipped) ? std::optional(static_cast<ScanState>(raw)) : std::nullopt;
}

// Complete, partial, inaccessible or skipped: nothing more will be listed.
constexpr bool isFinished(ScanState state) {
    return state > ScanState::scanning;
}

std::string_view titleKey(ScanState state);
std::string title(ScanState state);

void to_json(Json& json, ScanState state);
// Fails on a number outside the cases.
void from_json(const Json& json, ScanState& state);

} // namespace sorvik
