// The journal line of one item of a cleanup run: where the item was, where it went, what the
// classification said when it was planned, and where it stands now.
#pragma once

#include "SorvikCore/CleanupEntryStatus.hpp"
#include "SorvikCore/Date.hpp"
#include "SorvikCore/FileCategory.hpp"
#include "SorvikCore/FolderIdentity.hpp"
#include "SorvikCore/Json.hpp"
#include "SorvikCore/SafetyLevel.hpp"
#include "SorvikCore/Uuid.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace sorvik {

// Only trashPath, status, message, updatedAt and originalFolder change after the entry is made.
struct CleanupJournalEntry {
    Uuid id;
    Uuid operationID;
    std::string originalPath;             // normalised path where the item was found
    std::optional<std::string> trashPath; // where the item lies in the Trash once moved
    std::int64_t allocatedBytes = 0;
    FileCategory category = FileCategory::unknown;
    SafetyLevel safetyLevel = SafetyLevel::unknown;
    std::optional<std::string> ruleIdentifier;
    std::string explanation;
    CleanupEntryStatus status = CleanupEntryStatus::pending;
    std::optional<std::string> message; // a sentence about the status, when there is one
    Date updatedAt;
    // The folder the item moved from, learned just before the move; none in entries written before
    // it was recorded. Put back trusts a path through links only when it leads to this folder.
    std::optional<FolderIdentity> originalFolder = std::nullopt;

    // The last component of the original path ("/" for the root, a folder's name for a path
    // ending in a slash).
    std::string displayName() const;
    // In the Trash at a known place.
    bool canRestore() const { return status == CleanupEntryStatus::movedToTrash && trashPath.has_value(); }
    // Its run moved the item to the Trash, whether it was put back since or not.
    bool reachedTrash() const {
        return status == CleanupEntryStatus::movedToTrash || status == CleanupEntryStatus::restoring ||
               status == CleanupEntryStatus::restored;
    }

    friend bool operator==(const CleanupJournalEntry&, const CleanupJournalEntry&) = default;
};

void to_json(Json& json, const CleanupJournalEntry& entry);
void from_json(const Json& json, CleanupJournalEntry& entry);

} // namespace sorvik
