/*
 * Checks how desktop entries in a user folder and a system folder are turned into answers about
 * installed applications. The folders are read once, by the first query about installed
 * applications, and that snapshot then serves the later ones. Running applications take another
 * path: a callback supplies them afresh for each query. The tests change files or the running set
 * between queries to tell the two apart.
 */
#include "SorvikTestSupport/ScopedEnvironment.hpp"
#include "SorvikScanner/InstalledApplicationsInventory.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace sorvik {
namespace {

// Extra keys follow the Name line inside the same group, so the caller ends each of them with its
// own newline.
std::string application(std::string_view name, std::string_view more = "") {
    return "[Desktop Entry]\nType=Application\nName=" + std::string(name) + "\n" + std::string(more);
}

struct InventoryTest : testing::Test {
    FixtureBuilder fixture{"Inventory"};
    // The callback captures the fixture and returns a copy of this set, so a test can change what
    // is running after the inventory has been built.
    std::set<std::string> running;

    // Firefox has an entry in both folders under the same identifier, to show which one wins. The
    // NoDisplay entry must stay out, which leaves two visible applications.
    void SetUp() override {
        fixture.file("home/applications/org.mozilla.firefox.desktop",
                     application("Firefox Nightly", "X-AppVersion=130.0a1\n"));
        fixture.file("system/applications/org.mozilla.firefox.desktop",
                     application("Firefox", "X-AppVersion=128.0\n"));
        fixture.file("system/applications/org.gnome.Calculator.desktop", application("Calculator"));
        fixture.file("system/applications/hidden.tool.desktop", application("Tool", "NoDisplay=true\n"));
    }

    InstalledApplicationsInventory inventory() {
        // The order of the folders is their precedence: the home folder comes first, so its
        // Firefox entry hides the system one.
        return InstalledApplicationsInventory(
            std::vector<std::string>{fixture.path("home/applications"), fixture.path("system/applications")},
            [this] { return running; });
    }
};

TEST_F(InventoryTest, AnswersByIdentifierInAnyLetterCase) {
    const auto apps = inventory();
    EXPECT_TRUE(apps.isInstalled("org.gnome.Calculator"));
    EXPECT_TRUE(apps.isInstalled("ORG.GNOME.CALCULATOR"));
    EXPECT_FALSE(apps.isInstalled("hidden.tool"));
    // A leading part of an identifier is no match, although org.gnome.Calculator is installed.
    EXPECT_FALSE(apps.isInstalled("org.gnome"));
    EXPECT_EQ(apps.applicationName("org.Mozilla.Firefox"), "Firefox Nightly") << "the user's entry wins";
    EXPECT_EQ(apps.installedVersion("org.mozilla.firefox"), "130.0a1");
    EXPECT_EQ(apps.installedVersion("org.gnome.Calculator"), std::nullopt);
    EXPECT_EQ(apps.applicationName("com.example.absent"), std::nullopt);
    // The set holds lower-cased names, while applicationName keeps the spelling of the entry.
    EXPECT_EQ(apps.installedApplicationNames(), (std::set<std::string>{"calculator", "firefox nightly"}));
}

TEST_F(InventoryTest, RunningApplicationsAreAskedOnEveryQuery) {
    const auto apps = inventory();
    EXPECT_FALSE(apps.isRunning("org.gnome.Calculator"));
    running = {"ORG.GNOME.Calculator", "com.example.NotInstalled"};
    EXPECT_TRUE(apps.isRunning("org.gnome.calculator"));
    EXPECT_TRUE(apps.isRunning("com.example.notinstalled")) << "installed or not";
    running.clear();
    EXPECT_FALSE(apps.isRunning("org.gnome.Calculator"));
}

TEST_F(InventoryTest, FoldersAreReadOnceOnFirstUse) {
    const auto apps = inventory();
    fixture.file("system/applications/org.before.desktop", application("Before"));
    EXPECT_TRUE(apps.isInstalled("org.before")) << "nothing is read at creation";
    fixture.file("system/applications/org.after.desktop", application("After"));
    // The snapshot exists by now, so neither the added nor the removed file shows. The three names
    // are Firefox Nightly, Calculator and Before.
    std::filesystem::remove(fixture.path("system/applications/org.gnome.Calculator.desktop"));
    EXPECT_FALSE(apps.isInstalled("org.after"));
    EXPECT_TRUE(apps.isInstalled("org.gnome.Calculator"));
    EXPECT_EQ(apps.installedApplicationNames().size(), 3u);
}

TEST_F(InventoryTest, ConcurrentFirstCallersShareOneSnapshot) {
    const auto apps = inventory();
    std::atomic<int> agreeing{0};
    std::vector<std::thread> threads;
    // All eight threads may reach the unread inventory together. Each one counts itself only when
    // it sees the complete snapshot of two names, so a half-filled one would leave the total below
    // 8.
    for (int index = 0; index < 8; ++index)
        threads.emplace_back([&] {
            if (apps.isInstalled("org.mozilla.firefox") && apps.installedApplicationNames().size() == 2)
                ++agreeing;
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(agreeing, 8);
}

TEST_F(InventoryTest, DefaultFoldersAreTheXdgOnes) {
    ScopedEnvironment environment;
    // The variables name the parents: the entries are found in the applications folder below each
    // of them.
    environment.set("XDG_DATA_HOME", fixture.path("home"));
    environment.set("XDG_DATA_DIRS", fixture.path("system"));
    const InstalledApplicationsInventory apps(std::nullopt, [] { return std::set<std::string>{}; });
    EXPECT_EQ(apps.applicationName("org.mozilla.firefox"), "Firefox Nightly");
    EXPECT_TRUE(apps.isInstalled("org.gnome.Calculator"));
}

} // namespace
} // namespace sorvik
