/*
 * Checks when a settings store loads, signals and saves, and how it compares exclusion paths.
 * Fixture tests call start() first to build a store over a recording repository with a signal spy,
 * then change settings, flush, and compare signals with saves. The two are checked apart because a
 * signal can come without a save. The last test uses the real repository in a fixture folder and
 * reads the result back.
 */
#include "RecordingSettingsRepository.hpp"
#include "Sorvik/Services/SettingsStore.hpp"
#include "SorvikCore/SorvikLog.hpp"
#include "SorvikPersistence/UserDefaultsSettingsRepository.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <vector>

namespace sorvik {
namespace {

using testing::RecordingSettingsRepository;

UserSettings excluding(std::vector<std::string> paths) {
    UserSettings settings;
    settings.exclusions = std::move(paths);
    return settings;
}

struct SettingsStoreTest : ::testing::Test {
    // The logging switch is static and outlives the store, so a test that turns it on would leave
    // it on for the next.
    void TearDown() override { SorvikLog::setDiagnosticPathLogging(false); }

    void start(UserSettings stored) {
        repository = std::make_shared<RecordingSettingsRepository>(std::move(stored));
        store = std::make_unique<SettingsStore>(repository);
        // Attached once the store exists, so signals sent during construction are not counted.
        // Each start() begins again from zero.
        spy = std::make_unique<QSignalSpy>(store.get(), &SettingsStore::settingsChanged);
    }

    std::shared_ptr<RecordingSettingsRepository> repository;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<QSignalSpy> spy;
};

TEST_F(SettingsStoreTest, CreationLoadsAndAppliesPathLoggingWithoutSaving) {
    UserSettings stored;
    stored.diagnosticPathLogging = true;
    stored.hasCompletedOnboarding = true;
    start(stored);
    EXPECT_EQ(store->settings(), stored);
    EXPECT_TRUE(SorvikLog::isDiagnosticPathLoggingEnabled());
    EXPECT_TRUE(repository->saves.empty());
}

TEST_F(SettingsStoreTest, AssigningSavesAndNotifiesOnlyOnChange) {
    start({});
    // Equal to what was loaded, so neither signal nor save may follow. Without the flush, an empty
    // saves list could just mean a write was still pending.
    store->setSettings(UserSettings{});
    store->flush();
    EXPECT_EQ(spy->count(), 0);
    EXPECT_TRUE(repository->saves.empty());

    UserSettings changed;
    changed.diagnosticPathLogging = true;
    store->setSettings(changed);
    store->flush();
    EXPECT_EQ(spy->count(), 1);
    ASSERT_EQ(repository->saves.size(), 1u);
    EXPECT_EQ(repository->saves.back(), changed);
    EXPECT_TRUE(SorvikLog::isDiagnosticPathLoggingEnabled());
}

TEST_F(SettingsStoreTest, InPlaceChangesAlwaysNotifyAndSaveOnlyWhatChanged) {
    start({});
    // Sets the value the field already has by default, yet update() still signals: three signals
    // but two saves by the end.
    store->update([](UserSettings& settings) { settings.crossVolumes = false; });
    store->flush();
    EXPECT_EQ(spy->count(), 1);
    EXPECT_TRUE(repository->saves.empty());

    store->update([](UserSettings& settings) { settings.hasCompletedOnboarding = true; });
    store->flush();
    store->update([](UserSettings& settings) { settings.lastScopeKind = ScanScopeKind::downloads; });
    store->flush();
    EXPECT_EQ(spy->count(), 3);
    ASSERT_EQ(repository->saves.size(), 2u);
    EXPECT_TRUE(repository->saves[0].hasCompletedOnboarding);
    EXPECT_EQ(repository->saves[1].lastScopeKind, ScanScopeKind::downloads);
}

TEST_F(SettingsStoreTest, AddingAnExclusion) {
    struct Case {
        std::vector<std::string> before;
        std::string added;
        std::vector<std::string> after;
        bool saved;
    };
    // Paths are tidied before being compared or stored: in the second case the double dot cancels
    // Movies, leaving /Users/me/Music. Matching folds case, so ß equals SS in the last case, and a
    // match keeps the spelling already listed.
    const Case cases[] = {
        {{"/users/me/movies"}, "/Users/me/Movies/", {"/users/me/movies"}, false},
        {{"/a"}, "/Users/me/./Movies/../Music", {"/a", "/Users/me/Music"}, true},
        {{}, "//tmp//cache/", {"/tmp/cache"}, true},
        {{"/Straße"}, "/STRASSE", {"/Straße"}, false},
    };
    for (const auto& c : cases) {
        start(excluding(c.before));
        EXPECT_FALSE(store->addExclusion(c.added)) << c.added;
        store->flush();
        EXPECT_EQ(store->settings().exclusions, c.after) << c.added;
        EXPECT_EQ(spy->count(), c.saved ? 1 : 0) << c.added;
        EXPECT_EQ(repository->saves.size(), c.saved ? 1u : 0u) << c.added;
    }
}

TEST_F(SettingsStoreTest, AnExclusionThatIsNotUtf8IsRefusedUnchanged) {
    start({});
    // E9 opens a three-byte sequence in UTF-8, but the string ends there, so the path can't be
    // decoded.
    const auto refusal = store->addExclusion("/home/me/caf\xE9");
    ASSERT_TRUE(refusal);
    store->flush();
    EXPECT_NE(refusal->find("not valid UTF-8"), std::string::npos);
    EXPECT_TRUE(store->settings().exclusions.empty());
    EXPECT_EQ(spy->count(), 0);
    EXPECT_TRUE(repository->saves.empty());
}

TEST_F(SettingsStoreTest, RemovingAnExclusion) {
    struct Case {
        std::vector<std::string> before;
        std::string removed;
        std::vector<std::string> after;
        bool saved;
    };
    // Removal compares exact text, unlike adding: another case or a trailing slash matches
    // nothing. A match takes out every copy, so both /a entries go.
    const Case cases[] = {
        {{"/Users/me/Music"}, "/users/me/music", {"/Users/me/Music"}, false},
        {{"/a", "/b", "/a", "/c"}, "/a", {"/b", "/c"}, true},
        {{"/a/b"}, "/a/b/", {"/a/b"}, false},
    };
    for (const auto& c : cases) {
        start(excluding(c.before));
        store->removeExclusion(c.removed);
        store->flush();
        EXPECT_EQ(store->settings().exclusions, c.after) << c.removed;
        // One signal even when nothing matched, whereas adding a duplicate sends none.
        EXPECT_EQ(spy->count(), 1) << c.removed;
        EXPECT_EQ(repository->saves.size(), c.saved ? 1u : 0u) << c.removed;
    }
}

// Many quick changes never wait for the disk one by one, and the last of them is in the file once
// the store is gone.
TEST(SettingsStoreWriting, TheLastOfManyQuickChangesIsOnDiskAfterTheStoreIsDestroyed) {
    FixtureBuilder fixture("SettingsStoreWriting");
    const auto folder = fixture.path("config/Sorvik");
    {
        // No flush here: leaving this block destroys the store, which must finish pending writes
        // before the folder is read below. The loop ends at index 199, hence /data/199.
        SettingsStore store(std::make_shared<UserDefaultsSettingsRepository>(folder));
        for (int index = 0; index < 200; ++index)
            store.update(
                [&](UserSettings& settings) { settings.exclusions = {"/data/" + std::to_string(index)}; });
    }
    EXPECT_EQ(UserDefaultsSettingsRepository(folder).loadSettings().exclusions,
              std::vector<std::string>{"/data/199"});
}

} // namespace
} // namespace sorvik
