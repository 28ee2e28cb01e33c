// A launch that finds the database damaged tells the user at once: the whole application, offscreen,
// over a data folder whose database cannot be read, shows a banner that opens Diagnostics, where
// the recovery is named beside the storage warning.
#include "LaunchedApp.hpp"
#include "Sorvik/Components/BannerOverlay.hpp"
#include "Sorvik/Scan/DiagnosticsView.hpp"
#include "SorvikPersistence/SQLiteStore.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/ScopedEnvironment.hpp"

#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace sorvik {
namespace {

constexpr const char* bannerText =
    "The scan database was damaged and has been moved aside. Click for details.";

struct DatabaseRecoveryLaunchTest : ::testing::Test {
    DatabaseRecoveryLaunchTest() {
        variables.set("HOME", fixture.root().string());
        for (const auto* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            variables.set(name, fixture.path(name));
        variables.set("APP_SANDBOX_CONTAINER_ID", std::nullopt);
        fixture.directory("XDG_DATA_HOME/Sorvik");
        ::chmod(fixture.path("XDG_DATA_HOME/Sorvik").c_str(), 0700);
    }

    FixtureBuilder fixture{"DatabaseRecoveryLaunch"};
    ScopedEnvironment variables;
};

TEST_F(DatabaseRecoveryLaunchTest, ABannerAtLaunchOpensDiagnosticsWhereTheRecoveryIsNamed) {
    fixture.file("XDG_DATA_HOME/Sorvik/Sorvik.sqlite", "not a database");
    const auto app = testing::launchedApp();
    auto& model = app->model();
    const auto& recovery = model.environment().databaseRecovery;
    ASSERT_TRUE(recovery);
    auto* banner = app->mainWindow().findChild<BannerOverlay*>("banner");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->message(), bannerText);
    ASSERT_TRUE(model.banners().current());
    EXPECT_EQ(model.banners().current()->opens, AppSection::diagnostics);
    EXPECT_NE(model.section(), AppSection::diagnostics);

    QTest::mouseClick(banner, Qt::LeftButton, {}, banner->capsuleGeometry().center() - banner->pos());
    EXPECT_EQ(model.section(), AppSection::diagnostics);
    EXPECT_FALSE(model.banners().current());
    auto& diagnostics = testing::shownScreen<DiagnosticsView>(*app);
    EXPECT_FALSE(diagnostics.storage().isHidden());
    EXPECT_EQ(diagnostics.storageText(), QString::fromStdString(*recovery));
}

TEST_F(DatabaseRecoveryLaunchTest, AnIntactDatabaseShowsNoBanner) {
    { SQLiteStore store(fixture.path("XDG_DATA_HOME/Sorvik/Sorvik.sqlite")); }
    const auto app = testing::launchedApp();
    EXPECT_FALSE(app->model().environment().databaseRecovery);
    EXPECT_FALSE(app->model().banners().current());
}

} // namespace
} // namespace sorvik
