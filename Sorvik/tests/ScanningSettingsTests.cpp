/*
 * Drives the scanning pane through its own controls and checks what reaches the settings store,
 * the repository behind it and the permission manager. Each test calls open() before it touches
 * the pane, which builds these parts from the repository upwards. Clicks and picks then change the
 * store, and the rows are read back from the pane. Grants take another path, through the
 * permissions controller, and a revoke shows only after a wait.
 */
#include "FuturesForTests.hpp"
#include "RecordingSettingsRepository.hpp"
#include "ScriptedFolderPanel.hpp"
#include "ShownToolTip.hpp"
#include "Sorvik/Services/RecordingWorkspaceActions.hpp"
#include "Sorvik/Settings/ScanningSettings.hpp"
#include "SorvikCore/InMemoryBookmarkStore.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace sorvik {
namespace {

using testing::RecordingSettingsRepository;

struct ScanningSettingsTest : ::testing::Test {
    FixtureBuilder fixture{"ScanningSettings"};
    std::shared_ptr<RecordingSettingsRepository> repository;
    std::unique_ptr<SettingsStore> store;
    std::shared_ptr<PermissionManager> manager;
    std::unique_ptr<PermissionsController> permissions;
    // Declared last, so that it is destroyed first: it was built on the store and the permissions
    // controller above.
    std::unique_ptr<ScanningSettings> pane;

    // Each folder in `granted` is relative to the fixture: "home/Music" is made there and
    // bookmarked under its full path. A second call replaces every part except the fixture, so the
    // count of saves starts again at zero.
    void open(UserSettings stored = {}, bool sandboxed = false, std::vector<std::string> granted = {}) {
        repository = std::make_shared<RecordingSettingsRepository>(std::move(stored));
        store = std::make_unique<SettingsStore>(repository);
        manager = std::make_shared<PermissionManager>(std::make_shared<InMemoryBookmarkStore>(), sandboxed,
                                                      fixture.path("home"));
        for (const auto& folder : granted)
            manager->storeBookmark(fixture.directory(folder).string());
        permissions = std::make_unique<PermissionsController>(
            manager, std::make_shared<RecordingWorkspaceActions>(), std::make_shared<ScriptedFolderPanel>());
        // Bookmarks are stored before this refresh, and the pane is built after it has finished,
        // so the pane's first rows already show the grants.
        testing::waitFor(permissions->refresh());
        pane = std::make_unique<ScanningSettings>(*store, *permissions);
    }

    // Emits the signal of a user's choice itself, because a combo box does not send `activated`
    // when its index is set by code.
    static void pick(SettingsPicker& picker, const QString& title) {
        const int index = picker.box().findText(title);
        // findText gives -1 for a title that is not offered. The assertion then leaves only this
        // helper; the calling test runs on without the choice.
        ASSERT_GE(index, 0) << title.toStdString();
        emit picker.box().activated(index);
    }

    std::vector<std::string> shownExclusions() const {
        std::vector<std::string> paths;
        for (const auto& row : pane->exclusionRows())
            paths.push_back(row->path());
        return paths;
    }

    // Flushes first, so that a write the store still holds back is counted too.
    std::size_t saves() {
        store->flush();
        return repository->saves.size();
    }
};

TEST_F(ScanningSettingsTest, ShowsTheDefaultsSelected) {
    open();
    EXPECT_FALSE(pane->crossVolumes().isChecked());
    EXPECT_EQ(pane->retentionThreshold().selectedTitle(), "256 KB");
    EXPECT_EQ(pane->duplicateMinimum().selectedTitle(), "1 MB");
    EXPECT_FALSE(pane->noExclusions().isHidden());
    EXPECT_TRUE(pane->exclusionRows().empty());
}

// Other apps' containers are a place of the original platform; nothing on this system reads the
// setting, so the pane offers no switch for it.
TEST_F(ScanningSettingsTest, OffersNoSwitchForOtherAppsContainers) {
    open();
    const auto boxes = pane->findChildren<QCheckBox*>();
    // Without this, a pane in which no box was found would pass the loop unchecked.
    ASSERT_FALSE(boxes.isEmpty());
    for (const auto* box : boxes)
        EXPECT_FALSE(box->text().contains("Containers") || box->text().contains("other apps"))
            << box->text().toStdString();
    EXPECT_FALSE(store->settings().includeAppContainers);
}

TEST_F(ScanningSettingsTest, EachControlStoresItsOwnField) {
    open();
    pane->crossVolumes().click();
    pick(pane->retentionThreshold(), "64 KB");
    pick(pane->duplicateMinimum(), "100 KB");
    const auto& settings = store->settings();
    EXPECT_TRUE(settings.crossVolumes);
    // Sizes in the titles count in 1024s: 64 * 1024 = 65,536, and 100 * 1024 = 102,400 below.
    EXPECT_EQ(settings.retentionThreshold, 65'536);
    EXPECT_EQ(settings.duplicateOptions.minimumFileSize, 102'400);
    // The duplicate options' other fields stay as they were.
    EXPECT_EQ(settings.duplicateOptions.partialHashBytes,
              UserSettings::defaults().duplicateOptions.partialHashBytes);
    // Quick changes may reach the disk as one write of the last.
    const auto written = saves();
    EXPECT_GE(written, 1u);
    EXPECT_EQ(repository->stored, settings);

    // Picking the value already stored must cause no further write, so the count stays where it
    // was.
    pick(pane->retentionThreshold(), "64 KB");
    EXPECT_EQ(saves(), written);
}

TEST_F(ScanningSettingsTest, RemoveTakesOnlyTheRowsOwnEntryComparingExactly) {
    UserSettings stored;
    stored.exclusions = {"/home/me/Photos", "/home/me/photos", "/home/me/Music"};
    open(stored);
    EXPECT_TRUE(pane->noExclusions().isHidden());
    ASSERT_EQ(shownExclusions(), stored.exclusions);
    EXPECT_EQ(pane->exclusionRows()[0]->button().text(), "Remove");

    // Row 1 is "/home/me/photos". A comparison that ignored case would take "/home/me/Photos" as
    // well, or in its place.
    pane->exclusionRows()[1]->button().click();
    EXPECT_EQ(store->settings().exclusions, (std::vector<std::string>{"/home/me/Photos", "/home/me/Music"}));
    EXPECT_EQ(shownExclusions(), store->settings().exclusions);
    EXPECT_EQ(saves(), 1u);

    // The rows are fetched anew on each pass, since a removal changes them: index 0 is first
    // Photos, then Music.
    for (int left = 2; left > 0; --left)
        pane->exclusionRows()[0]->button().click();
    EXPECT_TRUE(store->settings().exclusions.empty());
    EXPECT_TRUE(pane->exclusionRows().empty());
    EXPECT_FALSE(pane->noExclusions().isHidden());
}

TEST_F(ScanningSettingsTest, AnExclusionAddedElsewhereReplacesTheEmptyRow) {
    open();
    // A false result goes with an accepted exclusion, which the pane must show without being
    // opened again.
    ASSERT_FALSE(store->addExclusion("/home/me/Movies"));
    EXPECT_EQ(shownExclusions(), std::vector<std::string>{"/home/me/Movies"});
    EXPECT_TRUE(pane->noExclusions().isHidden());
}

TEST_F(ScanningSettingsTest, GrantedFoldersAreListedOnlyInsideTheSandbox) {
    // The grant is stored all the same; outside the sandbox the pane leaves out the whole section,
    // not just its rows.
    open({}, false, {"home/Documents"});
    EXPECT_EQ(pane->grantedSection(), nullptr);

    // Inside the sandbox the section is there even with nothing granted.
    open({}, true);
    ASSERT_NE(pane->grantedSection(), nullptr);
    EXPECT_EQ(pane->grantedSection()->header()->text(), "Folders Sorvik may read");
    EXPECT_TRUE(pane->grantedRows().empty());
}

TEST_F(ScanningSettingsTest, RevokeForgetsTheGrantAndTheRowGoesWithTheNewState) {
    // Granted in descending order on purpose, so that the order of the rows cannot come from the
    // order of storing.
    open({}, true, {"home/Music", "home/Documents"});
    ASSERT_EQ(pane->grantedRows().size(), 2u);
    // Ascending by path, as the permission state lists them.
    const auto documents = fixture.path("home/Documents");
    EXPECT_EQ(pane->grantedRows()[0]->path(), documents);
    EXPECT_EQ(pane->grantedRows()[1]->button().text(), "Revoke");

    pane->grantedRows()[0]->button().click();
    // The row goes only once the new permission state arrives, so the rows are asked for again on
    // each try.
    ASSERT_TRUE(testing::eventually([&] { return pane->grantedRows().size() == 1; }));
    EXPECT_EQ(pane->grantedRows()[0]->path(), fixture.path("home/Music"));
    EXPECT_EQ(manager->currentState().bookmarkedFolders,
              std::vector<std::string>{fixture.path("home/Music")});
    // Revoking changes the bookmarks and leaves the settings alone, so nothing is written to their
    // repository.
    EXPECT_EQ(saves(), 0u);
}

TEST_F(ScanningSettingsTest, ALongPathKeepsItsBeginningAndEndOnOneLine) {
    UserSettings stored;
    // 9 + 300 + 8 = 317 characters, far too many for a row 300 pixels wide.
    const std::string path = "/home/me/" + std::string(300, 'x') + "/the-end";
    stored.exclusions = {path};
    open(stored);
    auto& row = *pane->exclusionRows()[0];
    row.resize(300, row.sizeHint().height());
    const auto shown = row.shownText();
    EXPECT_TRUE(shown.startsWith("/home/me/")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("the-end")) << shown.toStdString();
    // U+2026 is the ellipsis; as both ends of the path survive, it stands for the middle.
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    EXPECT_FALSE(shown.contains('\n'));
}

// A path that holds "&", a tag and quotes reads in its row's tooltip exactly as it is, and so it is
// announced.
TEST_F(ScanningSettingsTest, APathsTooltipShowsItExactly) {
    UserSettings stored;
    stored.exclusions = {"/home/me/" + testing::oddName.toStdString(),
                         "/home/me/" + testing::ampersandName.toStdString()};
    open(stored);
    ASSERT_EQ(pane->exclusionRows().size(), 2u);
    for (std::size_t row = 0; row < 2; ++row) {
        const auto* label = pane->exclusionRows()[row]->findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(testing::shownToolTip(label->toolTip()).toStdString(), stored.exclusions[row]);
        // The accessible name is compared as it stands, without shownToolTip, so markup or escapes
        // in it would fail here.
        EXPECT_EQ(label->accessibleName().toStdString(), stored.exclusions[row]);
    }
}

} // namespace
} // namespace sorvik
