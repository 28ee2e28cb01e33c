// The store opened on a damaged database file: any file is refused with an SQLiteError, moved aside
// for a fresh one, or read; every session read either rebuilds into a tree or is refused with a
// ScanTreeError, its rows take room for themselves only, whatever their ids, and visiting them hands
// over the same rows.
#include "SorvikCore/ScanTree.hpp"
#include "SorvikCore/ScanTreeError.hpp"
#include "SorvikPersistence/SQLiteError.hpp"
#include "SorvikPersistence/SQLiteStore.hpp"
#include "fuzz/FuzzTarget.hpp"
#include "fuzz/ScratchFolder.hpp"

#include <fstream>
#include <optional>
#include <span>
#include <vector>

namespace {

using namespace sorvik;

void readSessions(SQLiteStore& store) {
    for (const auto& session : store.recentSessions(4)) {
        const auto rows = store.loadNodes(session.id);
        fuzz::require(rows.capacity() <= 2 * rows.size() + 16, "room is made for the rows there are");
        store.loadIssues(session.id);
        std::vector<PersistedNode> visited;
        store.visitNodes(session.id, [&](std::span<const PersistedNode> run) {
            visited.insert(visited.end(), run.begin(), run.end());
        });
        fuzz::require(visited == rows, "the visited runs are the loaded rows");
        std::optional<ScanTree> tree;
        try {
            tree.emplace(session.scope.rootURL, rows);
        } catch (const ScanTreeError&) {
            continue;
        }
        fuzz::require(tree->nodeCount() == rows.size(), "every row becomes a node");
        tree->categoryAggregates();
    }
}

void readJournal(SQLiteStore& store) {
    for (const auto& operation : store.recentOperations(4))
        store.entriesForOperation(operation.id);
    store.entriesWithStatus(CleanupEntryStatus::movedToTrash);
    const std::vector<std::string> paths{"/scan/root/a.log"};
    store.loadRecords(paths);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::ScratchFolder scratch("sorvik-store");
    const auto path = (scratch.fresh() / "Sorvik.sqlite").string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    try {
        SQLiteStore store(path);
        readSessions(store);
        readJournal(store);
        store.markUnfinishedSessionsInterrupted();
    } catch (const SQLiteError&) {
    }
    return 0;
}
