#include "RawDatabase.hpp"
#include "SorvikCore/StoredFile.hpp"
#include "SorvikPersistence/SQLiteError.hpp"
#include "StoreRecords.hpp"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace sorvik {
namespace {

using namespace sorvik::testing;
namespace fs = std::filesystem;

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The names in the folder, sorted.
std::vector<std::string> names(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& item : fs::directory_iterator(folder))
        found.push_back(item.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
}

// A store that can keep and give back a session is a working one.
void expectUsable(SQLiteStore& store) {
    const auto saved = session(100);
    store.saveSession(saved);
    EXPECT_EQ(store.loadSession(saved.id), saved);
}

TEST(SQLiteStoreOpening, NewFileHoldsTheSchemaAtVersionOneInWriteAheadMode) {
    StoreFolder folder;
    {
        SQLiteStore store(folder.path);
        EXPECT_EQ(store.path(), folder.path);
    }
    RawDatabase raw(folder.path);
    EXPECT_EQ(raw.column("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
              (std::vector<std::string>{"cleanup_entry", "cleanup_operation", "file_hash", "scan_issue",
                                        "scan_node", "scan_session"}));
    EXPECT_EQ(
        raw.column("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name"),
        (std::vector<std::string>{"cleanup_entry_operation", "cleanup_entry_status"}));
    EXPECT_EQ(raw.integer("PRAGMA user_version"), 1);
    EXPECT_EQ(raw.text("PRAGMA journal_mode"), "wal");
    EXPECT_THAT(raw.text("SELECT sql FROM sqlite_master WHERE name = 'scan_node'"),
                ::testing::EndsWith("WITHOUT ROWID"));
}

TEST(SQLiteStoreOpening, DataFolderIsCreatedPrivateAndAnExistingOneKeepsItsMode) {
    StoreFolder folder;
    { SQLiteStore store(folder.path); }
    struct stat info {};
    ASSERT_EQ(::stat(folder.fixture.path("data").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);

    // A folder such as /tmp: others can write to it, so nothing is stored there and nothing changes.
    const struct {
        const char* name;
        mode_t mode;
        bool opens;
    } cases[] = {{"temporary", 01777, false}, {"team", 0770, false}, {"readable", 0755, true}};
    for (const auto& [name, mode, opens] : cases) {
        folder.fixture.directory(name);
        const auto shared = folder.fixture.path(name);
        ASSERT_EQ(::chmod(shared.c_str(), mode), 0);
        if (opens)
            SQLiteStore(shared + "/Sorvik.sqlite");
        else
            EXPECT_THROW(SQLiteStore(shared + "/Sorvik.sqlite"), std::system_error) << name;
        ASSERT_EQ(::stat(shared.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, mode) << name;
        EXPECT_EQ(fs::exists(shared + "/Sorvik.sqlite"), opens) << name;
    }

    folder.fixture.symbolicLink("link", folder.fixture.path("readable"));
    EXPECT_THROW(SQLiteStore(folder.fixture.path("link/Other.sqlite")), std::system_error);
    EXPECT_FALSE(fs::exists(folder.fixture.path("readable/Other.sqlite")));
}

TEST(SQLiteStoreOpening, ReopeningKeepsTheDataAndDoesNotRunTheSchemaAgain) {
    StoreFolder folder;
    const auto saved = session(5);
    { SQLiteStore(folder.path).saveSession(saved); }
    RawDatabase(folder.path).execute("DROP TABLE file_hash");

    SQLiteStore store(folder.path);
    EXPECT_EQ(store.loadSession(saved.id), saved);
    const std::string path = "/a";
    try {
        store.loadRecords(std::span(&path, 1));
        ADD_FAILURE() << "a missing table is not repaired";
    } catch (const SQLiteError& error) {
        EXPECT_EQ(error, SQLiteError::statementFailed("no such table: file_hash"));
    }
}

TEST(SQLiteStoreOpening, NewerSchemaVersionIsRefusedAndLeftUntouched) {
    for (const bool withLog : {false, true}) {
        StoreFolder folder;
        folder.createFolder();
        {
            RawDatabase raw(folder.path);
            raw.execute(withLog ? "PRAGMA journal_mode = WAL" : "PRAGMA journal_mode = DELETE");
            raw.execute("CREATE TABLE future (x); INSERT INTO future VALUES (1); PRAGMA user_version = 7;");
            if (withLog)
                raw.leaveLogOnClose();
        }
        const auto before = contents(folder.path);
        const auto filesBefore = names(folder.fixture.path("data"));
        try {
            SQLiteStore store(folder.path);
            ADD_FAILURE() << "opened a newer database";
        } catch (const SQLiteError& error) {
            EXPECT_EQ(error.which(), SQLiteError::Case::openFailed);
            EXPECT_THAT(error.message(), ::testing::HasSubstr("newer version of Sorvik"));
        }
        EXPECT_EQ(contents(folder.path), before) << "log " << withLog;
        if (withLog)
            EXPECT_TRUE(fs::exists(folder.path + "-wal")) << "the log is not folded into the file";
        else
            EXPECT_EQ(names(folder.fixture.path("data")), filesBefore);
    }
}

TEST(SQLiteStoreOpening, DamagedFileIsMovedAsideAndAFreshDatabaseCreated) {
    // A database whose third page is overwritten: SQLite opens it, its integrity check fails.
    const auto corrupted = [] {
        StoreFolder source;
        {
            SQLiteStore store(source.path);
            std::vector<PersistedNode> rows;
            const auto saved = session(1);
            store.saveSession(saved);
            for (std::uint32_t id = 0; id < 2000; ++id)
                rows.push_back(node(id, std::string(100, 'n')));
            store.saveNodes(rows, saved.id);
        }
        auto bytes = contents(source.path);
        bytes.replace(4096 * 2, 4096, std::string(4096, '\xff'));
        return bytes;
    }();
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"text", "These are my notes, not a database.\n"},
        {"garbage header", std::string(8192, '\x5a')},
        {"corrupted page", corrupted},
    };
    for (const auto& [name, bytes] : cases) {
        StoreFolder folder;
        folder.createFolder();
        write(folder.path, bytes);
        write(folder.path + "-wal", "a log that belongs to the damaged file");
        SQLiteStore store(folder.path);
        expectUsable(store);

        const auto files = names(folder.fixture.path("data"));
        const auto aside = std::find_if(files.begin(), files.end(), [](const std::string& file) {
            return file.starts_with("Sorvik.sqlite.bad-");
        });
        ASSERT_NE(aside, files.end()) << name;
        EXPECT_EQ(contents(folder.fixture.path("data/" + *aside)), bytes) << name;
        EXPECT_EQ(
            std::count_if(files.begin(), files.end(),
                          [](const std::string& file) { return file.starts_with("Sorvik.sqlite-wal.bad-"); }),
            1)
            << name;
    }
}

TEST(SQLiteStoreOpening, SchemaThatCannotBeCreatedIsRolledBack) {
    StoreFolder folder;
    folder.createFolder();
    RawDatabase(folder.path).execute("CREATE TABLE cleanup_entry_status (x)");
    try {
        SQLiteStore store(folder.path);
        ADD_FAILURE() << "opened";
    } catch (const SQLiteError& error) {
        EXPECT_EQ(error.which(), SQLiteError::Case::migrationFailed);
        EXPECT_THAT(error.detail(), ::testing::HasSubstr("already a table named cleanup_entry_status"));
    }
    RawDatabase raw(folder.path);
    EXPECT_EQ(raw.integer("PRAGMA user_version"), 0);
    EXPECT_EQ(raw.column("SELECT name FROM sqlite_master"), std::vector<std::string>{"cleanup_entry_status"});
}

TEST(SQLiteStoreOpening, MemoryDatabaseIsUsableAndStartsEmpty) {
    SQLiteStore store;
    EXPECT_EQ(store.path(), std::nullopt);
    expectUsable(store);
    EXPECT_TRUE(SQLiteStore().recentSessions(10).empty()) << "each memory store starts empty";
}

TEST(SQLiteStoreOpening, DefaultFileIsInTheDataFolder) {
    EXPECT_EQ(SQLiteStore::defaultDatabasePath(), StoredFile::dataFolderPath() + "/Sorvik.sqlite");
}

TEST(SQLiteStoreOpening, WorkerThreadCarriesTheStoresName) {
    SQLiteStore store;
    std::vector<std::string> found;
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        found.push_back(name);
    }
    EXPECT_THAT(found, ::testing::Contains(std::string(SQLiteStore::threadName)));
}

} // namespace
} // namespace sorvik
