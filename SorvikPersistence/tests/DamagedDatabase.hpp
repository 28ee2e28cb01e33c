// Damaged database files for the store's tests: a file with a scan and a cleanup, pages overwritten
// behind the store's back, and a look at the files beside it.
#pragma once

#include "RawDatabase.hpp"
#include "SorvikPersistence/SQLiteStore.hpp"
#include "StoreRecords.hpp"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace sorvik::testing {

namespace fs = std::filesystem;

inline std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The names in the folder, sorted.
inline std::vector<std::string> names(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& item : fs::directory_iterator(folder))
        found.push_back(item.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
}

// The one database file in the folder whose name begins so; its log and journal beside it are not
// counted.
inline std::string onlyFileStarting(const fs::path& folder, std::string_view prefix) {
    std::vector<std::string> found;
    for (const auto& name : names(folder))
        if (name.starts_with(prefix) && !name.ends_with("-wal") && !name.ends_with("-journal") &&
            !name.ends_with("-shm"))
            found.push_back(name);
    EXPECT_EQ(found.size(), 1u) << prefix;
    return found.empty() ? "" : (folder / found.front()).string();
}

// Overwrites whole pages of a closed database file.
inline void damagePages(const std::string& path, const std::vector<std::int64_t>& pages) {
    auto bytes = contents(path);
    for (const auto page : pages)
        bytes.replace(static_cast<std::size_t>(page - 1) * 4096, 4096, std::string(4096, '\xff'));
    write(path, bytes);
}

inline std::int64_t nodeRootPage(const std::string& path) {
    return RawDatabase(path).integer("SELECT rootpage FROM sqlite_master WHERE name = 'scan_node'");
}

// A file with one scan of many nodes and a cleanup of three items moved to the Trash.
struct ScanAndCleanup {
    ScanSession saved = session(1);
    CleanupOperation cleanup = operation(10);
    std::vector<CleanupJournalEntry> entries;

    explicit ScanAndCleanup(const std::string& path) {
        SQLiteStore store(path);
        store.saveSession(saved);
        std::vector<PersistedNode> rows;
        for (std::uint32_t id = 0; id < 3000; ++id)
            rows.push_back(node(id, std::string(100, 'n')));
        store.saveNodes(rows, saved.id);
        store.saveOperation(cleanup);
        for (const auto* path : {"/home/a/cache", "/home/a/logs", "/home/a/old"}) {
            auto row = entry(cleanup.id, path, 11, CleanupEntryStatus::movedToTrash);
            row.trashPath = std::string("/home/a/.local/share/Trash/files") + path;
            store.saveEntry(row);
            entries.push_back(row);
        }
    }

    void expectJournalIn(SQLiteStore& store) const {
        EXPECT_EQ(store.recentOperations(10), std::vector<CleanupOperation>{cleanup});
        EXPECT_EQ(store.entriesForOperation(cleanup.id), entries);
        EXPECT_EQ(store.entriesWithStatus(CleanupEntryStatus::movedToTrash), entries);
    }
};

} // namespace sorvik::testing
