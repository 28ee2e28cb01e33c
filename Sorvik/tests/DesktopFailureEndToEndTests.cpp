// The whole application offscreen on a desktop that opens nothing: its opener answers as xdg-open
// does when no application is registered, and no file manager is on the bus. What the user asked
// to see is named in an error banner instead of nothing happening.
#include "FuturesForTests.hpp"
#include "LaunchedApp.hpp"
#include "ScriptedFolderPanel.hpp"
#include "Sorvik/Components/BannerOverlay.hpp"
#include "Sorvik/Explorer/NodeInspectorView.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/IcuDefaults.hpp"
#include "SorvikTestSupport/ScopedEnvironment.hpp"

#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

struct DesktopFailureEndToEnd : ::testing::Test {
    const IcuDefaults icu{"en_US", "UTC"};
    FixtureBuilder fixture{"DesktopFailureEndToEnd"};
    ScopedEnvironment variables;
    std::unique_ptr<SorvikApp> application;

    void SetUp() override {
        for (const auto* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            variables.set(name, fixture.path(name));
        variables.set("APP_SANDBOX_CONTAINER_ID", std::nullopt);
        variables.set("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
        variables.set("HOME", fixture.path("home"));
        // Large enough to stand on its own rather than among the small items.
        fixture.file("home/Downloads/old.iso", 32 * 1024 * 1024);
        // xdg-open's answer when the desktop has no application for what it is given.
        const auto opener = fixture.file("bin/xdg-open", "#!/bin/sh\nexit 3\n");
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        variables.set("PATH", fixture.path("bin"));

        const auto panel = std::make_shared<ScriptedFolderPanel>();
        application = testing::launchedApp(panel);
        testing::scanChosenFolder(*application, *panel, fixture.path("home"));
    }

    // The explorer with the inspector on the item.
    NodeInspectorView& inspect(std::string_view relative) {
        auto& model = application->model();
        const auto& tree = *model.scan().tree();
        const auto id = tree.nodeIDForPath(fixture.path(relative));
        EXPECT_TRUE(id) << relative;
        model.revealInExplorer(id.value_or(NodeID::root), AppSection::explorer);
        return testing::shownScreen<NodeInspectorView>(*application);
    }

    bool bannerSays(const QString& message) {
        auto* banner = application->mainWindow().findChild<BannerOverlay*>("banner");
        return banner && testing::eventually([&] { return banner->message() == message; });
    }
};

TEST_F(DesktopFailureEndToEnd, ShowInFileManagerNamesTheItemItCouldNotShow) {
    auto& inspector = inspect("home/Downloads/old.iso");
    auto* reveal = inspector.findChild<QPushButton*>("inspectorReveal");
    ASSERT_NE(reveal, nullptr);
    reveal->click();
    EXPECT_TRUE(bannerSays("Sorvik could not show “old.iso” in the file manager."));
}

} // namespace
} // namespace sorvik
