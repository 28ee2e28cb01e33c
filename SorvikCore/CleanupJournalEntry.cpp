/*
 * Converts journal entries to and from JSON and derives the name shown for an item. The fields
 * that may be empty are written separately and read as optional, while the others must be present.
 * Reading replaces the entry as a whole, so nothing of its earlier contents survives.
 */
#include "SorvikCore/CleanupJournalEntry.hpp"

#include "SorvikCore/FileURL.hpp"

namespace sorvik {

// Worked out from the original path on each call, so the name stays the same after the item moves
// to the Trash.
std::string CleanupJournalEntry::displayName() const {
    return FileURL::lastPathComponent(originalPath);
}

void to_json(Json& json, const CleanupJournalEntry& entry) {
    json = Json{
        {"id", entry.id},
        {"operationID", entry.operationID},
        {"originalPath", entry.originalPath},
        {"allocatedBytes", entry.allocatedBytes},
        {"category", entry.category},
        {"safetyLevel", entry.safetyLevel},
        {"explanation", entry.explanation},
        {"status", entry.status},
        {"updatedAt", entry.updatedAt},
    };
    // These keys must follow the assignment above, which replaces the whole JSON value.
    json::putOptional(json, "trashPath", entry.trashPath);
    json::putOptional(json, "ruleIdentifier", entry.ruleIdentifier);
    json::putOptional(json, "message", entry.message);
    json::putOptional(json, "originalFolder", entry.originalFolder);
}

void from_json(const Json& json, CleanupJournalEntry& entry) {
    json::requireObject(json, "CleanupJournalEntry");
    // Status and trash path are not checked against each other. An entry marked movedToTrash
    // without a trashPath still loads, but canRestore() is false for it. The entry is assigned
    // only after all keys have been read.
    entry = CleanupJournalEntry{
        .id = json::required<Uuid>(json, "id"),
        .operationID = json::required<Uuid>(json, "operationID"),
        .originalPath = json::required<std::string>(json, "originalPath"),
        .trashPath = json::optional<std::string>(json, "trashPath"),
        .allocatedBytes = json::required<std::int64_t>(json, "allocatedBytes"),
        .category = json::required<FileCategory>(json, "category"),
        .safetyLevel = json::required<SafetyLevel>(json, "safetyLevel"),
        .ruleIdentifier = json::optional<std::string>(json, "ruleIdentifier"),
        .explanation = json::required<std::string>(json, "explanation"),
        .status = json::required<CleanupEntryStatus>(json, "status"),
        .message = json::optional<std::string>(json, "message"),
        .updatedAt = json::required<Date>(json, "updatedAt"),
        .originalFolder = json::optional<FolderIdentity>(json, "originalFolder"),
    };
}

} // namespace sorvik
