// The whole application offscreen, in its own XDG folders: the sample home is scanned from the
// toolbar, the sidebar switches to the explorer, a double click on a folder's tile enters it and
// Escape comes back, all through synthesised input.
#include "ScriptedFilePanel.hpp"
#include "ScriptedFolderPanel.hpp"
#include "Sorvik/App/ScanToolbarButtons.hpp"
#include "Sorvik/App/SidebarView.hpp"
#include "Sorvik/App/SorvikApp.hpp"
#include "Sorvik/Explorer/StorageMapView.hpp"
#include "Sorvik/Services/RecordingAnnouncer.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/IcuDefaults.hpp"
#include "SorvikTestSupport/SampleHome.hpp"
#include "SorvikTestSupport/ScopedEnvironment.hpp"

#include <QAction>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

TEST(ExplorerEndToEnd, ADoubleClickOnAFolderTileEntersItAndEscapeComesBack) {
    const IcuDefaults icu{"en_US", "UTC"};
    FixtureBuilder fixture{"ExplorerEndToEnd"};
    ScopedEnvironment variables;
    for (const auto* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        variables.set(name, fixture.path(name));
    variables.set("APP_SANDBOX_CONTAINER_ID", std::nullopt);
    const auto home = SampleHome::build(fixture, Date::now());
    const auto panel = std::make_shared<ScriptedFolderPanel>();
    SorvikApp app(AppEnvironment::live(LaunchOptions{}, ReleaseConfiguration{}),
                  std::make_shared<RecordingAnnouncer>(), panel, std::make_shared<ScriptedFilePanel>());
    app.model().settings().update([](UserSettings& settings) { settings.hasCompletedOnboarding = true; });
    app.openWindow("main");
    auto& window = app.mainWindow();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // The scan, chosen from the toolbar's menu.
    auto* button = window.findChild<ScanToolbarButtons*>("toolbarScanButton");
    ASSERT_NE(button, nullptr);
    auto* choose = button->scopeMenu().findChild<QAction*>("scan.chooseFolder");
    ASSERT_NE(choose, nullptr);
    panel->answer = home.home().string();
    QSignalSpy results(&app.model().scan(), &ScanController::resultsChanged);
    choose->trigger();
    while (app.model().scan().phase().isScanning() || results.isEmpty())
        ASSERT_TRUE(results.wait(30'000)) << "the scan did not finish";

    // The explorer, picked in the sidebar.
    auto* sidebar = window.findChild<SidebarView*>();
    ASSERT_NE(sidebar, nullptr);
    auto& list = sidebar->list();
    const auto rows = list.findItems(title(AppSection::explorer), Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(rows.front()).center());
    ASSERT_EQ(app.model().section(), AppSection::explorer);
    auto* map = window.findChild<StorageMapView*>();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return map->isVisible() && !map->placedTiles().empty(); }, 5000));
    auto& explorer = app.model().explorer();
    const auto root = explorer.focusID();

    // The largest folder that opens, double-clicked at its tile's centre.
    const auto folder = std::ranges::find_if(map->placedTiles(), [](const PlacedTile& placed) {
        return StorageMapView::isOpenable(*placed.tile);
    });
    ASSERT_NE(folder, map->placedTiles().end());
    const auto id = *folder->tile->identity.node;
    const auto name = folder->tile->name;
    QTest::mouseDClick(map, Qt::LeftButton, {}, folder->rect.center().toPoint());
    EXPECT_EQ(explorer.focusID(), id);
    ASSERT_TRUE(explorer.snapshot());
    EXPECT_EQ(explorer.snapshot()->focus.name, name);
    EXPECT_TRUE(map->hasFocus());

    QTest::keyClick(map, Qt::Key_Escape);
    EXPECT_EQ(explorer.focusID(), root);
    EXPECT_EQ(explorer.selectedID(), id);
    EXPECT_TRUE(std::ranges::any_of(map->placedTiles(), [&](const PlacedTile& placed) {
        return placed.tile->identity.node == id && map->flags(*placed.tile).isSelected;
    }));
}

} // namespace
} // namespace sorvik
