// Where one item of a cleanup run stands, with the text the result and history screens show.
// Written as its case name.
#pragma once

#include "SorvikCore/EnumTable.hpp"
#include "SorvikCore/Json.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace sorvik {

enum class CleanupEntryStatus {
    pending,           // journaled, not handled yet
    movedToTrash,      // in the Trash at the entry's trash path
    skipped,           // left in place; the message says why
    failed,            // the move failed; the message holds the error
    restored,          // put back to the original path
    simulated,         // a dry run found it would be moved
    needsVerification, // recovery found it gone, destination unconfirmed
    restoring,         // journaled as being put back, not confirmed yet
};

inline constexpr EnumTable<CleanupEntryStatus, 8> cleanupEntryStatusTable{
    {"pending", "movedToTrash", "skipped", "failed", "restored", "simulated", "needsVerification",
     "restoring"}};

constexpr std::string_view rawValue(CleanupEntryStatus status) {
    return cleanupEntryStatusTable.name(status);
}

// Exact, case-sensitive match of a case name; the short words of the title keys are no names.
constexpr std::optional<CleanupEntryStatus> cleanupEntryStatusFromRawValue(std::string_view text) {
    return cleanupEntryStatusTable.parse(text);
}

// "entry." and the case name, but "entry.moved" and "entry.verify" for the two long names.
std::string_view titleKey(CleanupEntryStatus status);
std::string title(CleanupEntryStatus status);

void to_json(Json& json, CleanupEntryStatus status);
void from_json(const Json& json, CleanupEntryStatus& status);

} // namespace sorvik
