/*
 * Pins down a repository that keeps the user settings as one JSON file in a private folder. Most
 * tests save through one store and load through the same or a fresh one, and some put a file there
 * first to see how it is read. Loading does not fail on a missing or damaged file but gives the
 * defaults; only a later save moves the damaged file aside. A save that cannot be encoded, or that
 * is cut off by a crash, leaves the earlier file in force.
 */
#include "CrashingWrite.hpp"
#include "SorvikPersistence/UserDefaults.hpp"
#include "SorvikPersistence/UserDefaultsSettingsRepository.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives its entries in no specified order, so the names are sorted to
    // make the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

// Each call builds an equal value, so it serves both as input and as expected result. The values
// have to differ from the defaults, or a load that fell back to them would pass for a round trip.
// The half second in the date would expose a format that keeps whole seconds only.
UserSettings customised() {
    UserSettings settings;
    settings.hasCompletedOnboarding = true;
    settings.lastScopeKind = ScanScopeKind::custom;
    settings.customScopePath = "/home/me/Projects";
    settings.exclusions = {"/home/me/VMs", "/home/me/.cache"};
    settings.retentionThreshold = 1024;
    settings.sizeMode = SizeMode::logical;
    settings.intelligence.remoteConsentGrantedAt = Date{760'000'000.5};
    settings.reduceVisualizationMotion = true;
    return settings;
}

struct SettingsStoreTest : testing::Test {
    FixtureBuilder fixture{"SettingsStore"};
    std::string folder = fixture.path("config/Sorvik");
    std::string file = folder + "/Sorvik.UserSettings.v1.json";
};

TEST_F(SettingsStoreTest, FreshStoreGivesTheDefaultsAndCreatesNothing) {
    UserDefaultsSettingsRepository store(folder);
    EXPECT_EQ(store.loadSettings(), UserSettings::defaults());
    EXPECT_FALSE(std::filesystem::exists(fixture.path("config")));
    EXPECT_EQ(store.movedAsideFile(), std::nullopt);
}

TEST_F(SettingsStoreTest, SavedSettingsComeBackEqualAlsoThroughAnotherStore) {
    UserDefaultsSettingsRepository store(folder);
    store.saveSettings(customised());
    EXPECT_EQ(store.loadSettings(), customised());
    // A fresh store can know the settings only from the file, so this rules out an answer from the
    // memory of the first.
    EXPECT_EQ(UserDefaultsSettingsRepository(folder).loadSettings(), customised());

    auto second = customised();
    second.exclusions.clear();
    store.saveSettings(second);
    EXPECT_EQ(UserDefaultsSettingsRepository(folder).loadSettings(), second) << "the last save wins";
}

TEST_F(SettingsStoreTest, FileIsTheCompactJsonOfTheSettingsUnderItsKeyInAPrivateFolder) {
    UserDefaultsSettingsRepository(folder).saveSettings(UserSettings::defaults());
    // The fixture spells the file name out and compares it with the one built from the key. A
    // changed key would look for another file, and settings already stored would no longer be
    // found.
    EXPECT_EQ(UserDefaults::filePath(folder, UserDefaultsSettingsRepository::storageKey), file);
    EXPECT_EQ(contents(file), Json(UserSettings::defaults()).dump());
    EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
}

TEST_F(SettingsStoreTest, MissingKeysOfAStoredDocumentTakeTheirDefaults) {
    fixture.file("config/Sorvik/Sorvik.UserSettings.v1.json", R"({"retentionThreshold": 1024})");
    auto expected = UserSettings::defaults();
    expected.retentionThreshold = 1024;
    EXPECT_EQ(UserDefaultsSettingsRepository(folder).loadSettings(), expected);
}

TEST_F(SettingsStoreTest, DamagedFileLoadsAsDefaultsAndIsMovedAsideByTheNextSave) {
    // The damage is a function to be called later, because the loop clears the folder before each
    // case. An empty keptBytes means that the bytes moved aside are not compared, as for the
    // folder, which has none.
    const struct {
        const char* name;
        std::function<void()> damage;
        std::string keptBytes;
    } cases[] = {
        {"not JSON", [&] { fixture.file("config/Sorvik/Sorvik.UserSettings.v1.json", "{not json"); },
         "{not json"},
        {"a wrong type",
         [&] { fixture.file("config/Sorvik/Sorvik.UserSettings.v1.json", R"({"crossVolumes":"yes"})"); },
         R"({"crossVolumes":"yes"})"},
        {"not an object", [&] { fixture.file("config/Sorvik/Sorvik.UserSettings.v1.json", "[]"); }, "[]"},
        {"too large",
         [&] {
             // One above the limit, so the case tests the boundary closely. The cast passes a
             // number, where the other cases pass the contents as text.
             fixture.file("config/Sorvik/Sorvik.UserSettings.v1.json",
                          std::int64_t(UserDefaultsSettingsRepository::sizeLimit + 1));
         },
         ""},
        {"a folder", [&] { fixture.directory("config/Sorvik/Sorvik.UserSettings.v1.json"); }, ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        std::filesystem::remove_all(fixture.path("config"));
        test.damage();
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        UserDefaultsSettingsRepository store(folder);
        EXPECT_EQ(store.loadSettings(), UserSettings::defaults());
        EXPECT_EQ(store.movedAsideFile(), std::nullopt) << "reading alone changes nothing";

        store.saveSettings(customised());
        EXPECT_EQ(store.loadSettings(), customised());
        const auto aside = store.movedAsideFile();
        ASSERT_TRUE(aside.has_value());
        // Only the start of the name is compared, since the store chooses what follows it.
        EXPECT_TRUE(aside->starts_with(file + ".bad-")) << *aside;
        if (!test.keptBytes.empty()) {
            EXPECT_EQ(contents(*aside), test.keptBytes) << "the user's file is kept as it was";
        }
        // The two names are the new settings file and the one moved aside; a temporary file left
        // behind by the save would make three.
        EXPECT_EQ(namesIn(folder).size(), 2u);
    }
}

TEST_F(SettingsStoreTest, SettingsThatCannotBeEncodedLeaveTheStoredOnes) {
    UserDefaultsSettingsRepository store(folder);
    store.saveSettings(customised());
    auto invalid = customised();
    // Neither byte occurs in UTF-8 text, so the list cannot be written as JSON. The save returns
    // normally all the same, and only the next load shows that it had no effect.
    invalid.exclusions.push_back("/home/me/\xff\xfe");
    store.saveSettings(invalid);
    EXPECT_EQ(store.loadSettings(), customised());
}

TEST_F(SettingsStoreTest, CrashDuringASaveLeavesTheOldFile) {
    UserDefaultsSettingsRepository store(folder);
    store.saveSettings(UserSettings::defaults());
    const auto before = contents(file);
    EXPECT_TRUE(crashesWhileWriting([&] { store.saveSettings(customised()); }));
    EXPECT_EQ(contents(file), before);
    EXPECT_EQ(UserDefaultsSettingsRepository(folder).loadSettings(), UserSettings::defaults());
    store.saveSettings(customised());
    EXPECT_EQ(UserDefaultsSettingsRepository(folder).loadSettings(), customised())
        << "a temporary file left by the crash is no obstacle";
}

TEST(UserDefaults, StandardFolderFollowsAnAbsoluteConfigHomeOnly) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // The text is copied because the setenv calls below may invalidate the pointer from getenv.
    // The optional keeps an unset variable apart from an empty one, so that the end of the test
    // can restore either.
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("XDG_CONFIG_HOME", "/config//home/", 1);
    // The doubled slash and the trailing one are gone from the result.
    EXPECT_EQ(UserDefaults::standardFolder(), "/config/home/Sorvik");
    setenv("XDG_CONFIG_HOME", "relative", 1);
    // A relative value is ignored. Only the end of the fallback is compared, as its beginning
    // depends on who runs the test.
    EXPECT_TRUE(UserDefaults::standardFolder().ends_with("/.config/Sorvik"));
    if (saved)
        setenv("XDG_CONFIG_HOME", saved->c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

} // namespace
} // namespace sorvik
