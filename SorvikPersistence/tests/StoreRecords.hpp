// Small builders of the records the store keeps, and a store in a private folder of a fixture.
#pragma once

#include "SorvikCore/NodeID.hpp"
#include "SorvikCore/StoredFile.hpp"
#include "SorvikPersistence/SQLiteStore.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <string>
#include <vector>

namespace sorvik::testing {

// A database path inside a fixture; the store creates the folder "data" private to the user.
struct StoreFolder {
    FixtureBuilder fixture{"SQLiteStore"};
    std::string path = fixture.path("data/Sorvik.sqlite");

    // The folder as the store makes it, for a test that puts a file there first.
    void createFolder() const { StoredFile::preparePrivateFolder(fixture.path("data")); }
};

inline ScanSession session(double startedAt, ScanSessionState state = ScanSessionState::completed) {
    ScanSession session;
    session.id = Uuid::random();
    session.scope = ScanScope::make(ScanScopeKind::custom, "/data", std::nullopt, false, false, {}, 0);
    session.startedAt = Date{startedAt};
    session.state = state;
    return session;
}

inline PersistedNode node(std::uint32_t id, std::string name = "n") {
    PersistedNode row;
    row.id = id;
    row.parentID = id == 0 ? NodeID::absentRawValue : 0;
    row.name = std::move(name);
    return row;
}

// Nodes 0 to count - 1, below the first.
inline std::vector<PersistedNode> nodes(std::uint32_t count) {
    std::vector<PersistedNode> rows;
    for (std::uint32_t id = 0; id < count; ++id)
        rows.push_back(node(id));
    return rows;
}

inline CleanupOperation operation(double createdAt, bool isDryRun = false) {
    CleanupOperation operation;
    operation.id = Uuid::random();
    operation.createdAt = Date{createdAt};
    operation.isDryRun = isDryRun;
    operation.state = isDryRun ? CleanupOperationState::dryRun : CleanupOperationState::running;
    return operation;
}

inline CleanupJournalEntry entry(const Uuid& operationID, std::string originalPath, double updatedAt = 1,
                                 CleanupEntryStatus status = CleanupEntryStatus::pending) {
    CleanupJournalEntry entry;
    entry.id = Uuid::random();
    entry.operationID = operationID;
    entry.originalPath = std::move(originalPath);
    entry.status = status;
    entry.updatedAt = Date{updatedAt};
    return entry;
}

} // namespace sorvik::testing
