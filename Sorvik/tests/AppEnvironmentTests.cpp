/*
 * Composes the live environment in temporary folders and checks what it builds: the database and
 * its repositories, the instance lock, the fallback to memory, the knowledge installer and the
 * scan roots. The fixture redirects the XDG variables before a test and restores them afterwards,
 * so compose() has to run inside a test body. An environment holds the instance lock while it
 * lives, which is why two of them may not overlap unless the refusal itself is under test.
 */
#include "Sorvik/Services/AppEnvironment.hpp"
#include "SorvikPersistence/SQLiteConnection.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <sys/stat.h>

namespace sorvik {
namespace {

// The live composition in folders of the test's own: XDG variables point into a fixture and are
// given back afterwards.
struct AppEnvironmentTest : testing::Test {
    // A variable that was not set leaves no entry in `saved`, and TearDown() tells by this whether
    // to restore or to unset it. The variable's name doubles as the folder name, so XDG_DATA_HOME
    // points to a folder called XDG_DATA_HOME in the fixture.
    void SetUp() override {
        for (const auto* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS"}) {
            if (const char* value = std::getenv(name))
                saved[name] = value;
            ::setenv(name, fixture.path(name).c_str(), 1);
        }
    }
    void TearDown() override {
        for (const auto* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS"}) {
            if (const auto found = saved.find(name); found != saved.end())
                ::setenv(name, found->second.c_str(), 1);
            else
                ::unsetenv(name);
        }
    }

    std::string dataFolder() const { return fixture.path("XDG_DATA_HOME/Sorvik"); }
    std::string databasePath() const { return dataFolder() + "/Sorvik.sqlite"; }

    static std::unique_ptr<const AppEnvironment> compose(ReleaseConfiguration configuration = {}) {
        return AppEnvironment::live(LaunchOptions{}, std::move(configuration));
    }

    FixtureBuilder fixture{"AppEnvironment"};
    std::map<std::string, std::string> saved;
};

// Reads the file as raw bytes, so two results can be compared to show that a file was not touched.
std::string contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Tells whether a repository is the store itself. The store pointer is cast to the interface
// first, because a base part of an object with several bases can have a different address from the
// object, and bare addresses would then differ.
template <class Base>
bool serves(const std::shared_ptr<Base>& repository, const std::shared_ptr<SQLiteStore>& store) {
    return repository.get() == static_cast<Base*>(store.get());
}

TEST_F(AppEnvironmentTest, TheDatabaseLivesInAPrivateDataFolder) {
    const auto environment = compose();
    ASSERT_TRUE(environment->sqliteStore);
    EXPECT_EQ(environment->sqliteStore->path(), databasePath());
    EXPECT_FALSE(environment->storageWarning);
    EXPECT_TRUE(serves(environment->scanRepository, environment->sqliteStore));
    EXPECT_TRUE(serves(environment->journalRepository, environment->sqliteStore));
    EXPECT_TRUE(serves(environment->hashCache, environment->sqliteStore));

    struct stat info {};
    ASSERT_EQ(::stat(dataFolder().c_str(), &info), 0);
    // The mask keeps the nine permission bits and drops the file type, which st_mode holds as
    // well.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(std::filesystem::is_regular_file(databasePath()));
    ASSERT_TRUE(environment->instanceLock);
    EXPECT_EQ(environment->instanceLock->path(), dataFolder() + "/Sorvik.lock");
}

TEST_F(AppEnvironmentTest, ASecondInstanceIsRefusedWhileTheFirstRuns) {
    auto first = compose();
    try {
        compose();
        FAIL() << "a second instance was composed";
    } catch (const AppEnvironment::AlreadyRunning& error) {
        EXPECT_STREQ(error.what(), "Sorvik is already running. Switch to its window to continue.");
    }
    // The lock goes with the first environment, so the next composition succeeds. Without this
    // reset it would throw again.
    first.reset();
    EXPECT_TRUE(compose()->instanceLock);
}

TEST_F(AppEnvironmentTest, AnUnusableDataFolderFallsBackToMemory) {
    // A regular file takes the folder's name, so neither the folder nor anything inside it can be
    // created.
    fixture.file("XDG_DATA_HOME/Sorvik", "not a folder");
    const auto environment = compose();
    EXPECT_FALSE(environment->sqliteStore);
    EXPECT_FALSE(environment->instanceLock);
    ASSERT_TRUE(environment->storageWarning);
    EXPECT_TRUE(environment->storageWarning->starts_with("The local scan database could not be opened ("))
        << *environment->storageWarning;

    const void* scans = environment->scanRepository.get();
    const void* journal = environment->journalRepository.get();
    const void* hashes = environment->hashCache.get();
    ASSERT_TRUE(scans && journal && hashes);
    // With the database one store serves these interfaces; in memory they are separate objects, so
    // their addresses must differ.
    EXPECT_NE(scans, journal);
    EXPECT_NE(journal, hashes);
    EXPECT_EQ(contents(dataFolder()), "not a folder");
}

TEST_F(AppEnvironmentTest, ADataFolderOthersCanWriteToIsRefusedAndKeepsItsMode) {
    fixture.directory("XDG_DATA_HOME/Sorvik");
    // Mode 01777 is writable for everyone and has the sticky bit set, as /tmp usually has. The
    // check below masks with 07777 and not 0777, so that a lost sticky bit would be noticed too.
    ASSERT_EQ(::chmod(dataFolder().c_str(), 01777), 0);
    const auto environment = compose();
    EXPECT_FALSE(environment->sqliteStore);
    ASSERT_TRUE(environment->storageWarning);
    EXPECT_NE(environment->storageWarning->find(dataFolder() + " can be written by other users"),
              std::string::npos)
        << *environment->storageWarning;
    struct stat info {};
    ASSERT_EQ(::stat(dataFolder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 01777u);
    EXPECT_FALSE(std::filesystem::exists(databasePath()));
}

TEST_F(AppEnvironmentTest, ADatabaseOfANewerVersionStaysUntouched) {
    fixture.directory("XDG_DATA_HOME/Sorvik");
    ::chmod(dataFolder().c_str(), 0700);
    // The folder was set to 0700 first, so that the refusal comes from the version and not from
    // the folder's permissions. The connection is a temporary that closes at the end of this
    // statement, before the bytes are read for comparison.
    SQLiteConnection(databasePath()).execute("CREATE TABLE future (x); PRAGMA user_version = 99;");
    const auto before = contents(databasePath());

    const auto environment = compose();
    EXPECT_FALSE(environment->sqliteStore);
    ASSERT_TRUE(environment->storageWarning);
    EXPECT_NE(environment->storageWarning->find("newer version"), std::string::npos);
    // The folder itself is usable, so the lock is held although the database is not opened.
    EXPECT_TRUE(environment->instanceLock);
    EXPECT_EQ(contents(databasePath()), before);
    EXPECT_FALSE(std::filesystem::exists(databasePath() + "-wal"));
}

TEST_F(AppEnvironmentTest, TheInstallerExistsOnlyWithATrustedKey) {
    // Each temporary environment is destroyed at the end of its statement and gives the lock back,
    // so these compositions can follow one another.
    EXPECT_FALSE(compose()->knowledgeInstaller);
    EXPECT_TRUE(compose()->knowledgeTrust.trustedKeys().empty());

    ReleaseConfiguration configuration;
    configuration.knowledgePackKeys = {"release-2026:" + std::string(43, 'A') + "="};
    const auto environment = compose(configuration);
    ASSERT_TRUE(environment->knowledgeInstaller);
    EXPECT_EQ(environment->knowledgeInstaller->directory(), dataFolder() + "/Knowledge");
    EXPECT_EQ(environment->knowledgeTrust.trustedKeys().size(), 1u);
}

TEST_F(AppEnvironmentTest, ScopesStartBelowTheRealHomeFolder) {
    const auto environment = compose();
    EXPECT_EQ(environment->scopeURL(ScanScopeKind::home), environment->homeDirectory);
    EXPECT_EQ(environment->scopeURL(ScanScopeKind::downloads), environment->homeDirectory + "/Downloads");
    EXPECT_EQ(environment->scopeURL(ScanScopeKind::startupDisk), "/");
    // A volume or a custom folder has no fixed place, so the result is empty until the user
    // chooses one.
    EXPECT_FALSE(environment->scopeURL(ScanScopeKind::volume));
    EXPECT_FALSE(environment->scopeURL(ScanScopeKind::custom));
}

TEST_F(AppEnvironmentTest, KnowledgeLoadsTheBuiltInPack) {
    const auto report = compose()->loadKnowledge();
    EXPECT_TRUE(report.failures.empty());
    EXPECT_FALSE(report.base.isEmpty());
}

TEST_F(AppEnvironmentTest, TheInventoryAsksTheRunningApplicationsMonitor) {
    const auto environment = compose();
    EXPECT_EQ(environment->runningBundleIdentifiers(), environment->runningApplications->identifiers());
    // An identifier that belongs to no installed application must give false and not an error.
    EXPECT_FALSE(environment->inventory->isRunning("org.example.NotInstalled"));
}

} // namespace
} // namespace sorvik
