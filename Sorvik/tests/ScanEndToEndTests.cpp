// The whole application offscreen, in its own XDG folders: a folder chosen from the toolbar is
// scanned, the main window's overview shows the scan tree's totals and categories, and the next
// launch restores the same scan from the database.
#include "FuturesForTests.hpp"
#include "LaunchedApp.hpp"
#include "ScriptedFolderPanel.hpp"
#include "Sorvik/App/ScanToolbarButtons.hpp"
#include "Sorvik/App/SorvikApp.hpp"
#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Scan/CategoriesCard.hpp"
#include "Sorvik/Scan/OverviewView.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/IcuDefaults.hpp"
#include "SorvikTestSupport/SampleHome.hpp"
#include "SorvikTestSupport/ScopedEnvironment.hpp"

#include <QAction>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

// What the overview shows of a finished scan.
struct Shown {
    std::int64_t measured = 0;
    QString files;
    std::vector<std::pair<FileCategory, QString>> rows;
    bool operator==(const Shown&) const = default;
};

struct ScanEndToEndTest : ::testing::Test {
    IcuDefaults icu{"en_US", "UTC"};
    FixtureBuilder fixture{"ScanEndToEnd"};
    ScopedEnvironment variables;
    std::shared_ptr<ScriptedFolderPanel> panel = std::make_shared<ScriptedFolderPanel>();
    std::unique_ptr<SorvikApp> app;

    ScanEndToEndTest() {
        for (const auto* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            variables.set(name, fixture.path(name));
        variables.set("APP_SANDBOX_CONTAINER_ID", std::nullopt);
    }

    // A launch: the environment, the model and the shown main window, past onboarding.
    SorvikApp& launch() {
        app.reset();
        app = testing::launchedApp(panel);
        return *app;
    }

    OverviewView& overview() {
        auto* view = app->mainWindow().findChild<OverviewView*>();
        EXPECT_NE(view, nullptr);
        return *view;
    }

    Shown shownByOverview() {
        auto& view = overview();
        if (!view.storageCard() || !view.categoriesCard())
            return {};
        Shown shown{view.storageCard()->figures().measured, view.storageCard()->filesTile().value(), {}};
        for (const auto& row : view.categoriesCard()->rows())
            shown.rows.emplace_back(row->category(), row->size());
        return shown;
    }

    Shown expectedFromTree() {
        const auto& scan = app->model().scan();
        const auto& tree = *scan.tree();
        const auto root = tree.node(*tree.nodeIDForPath(scan.session()->scope.rootURL));
        Shown expected{*root->allocatedByteSize, DisplayFormat::count(root->fileCount), {}};
        // A category of files that take no space on disk is listed with its items.
        for (const auto& aggregate : tree.categoryAggregates())
            if ((aggregate.allocatedBytes > 0 || aggregate.itemCount > 0) &&
                expected.rows.size() < CategoriesCard::maximumRows)
                expected.rows.emplace_back(aggregate.category,
                                           DisplayFormat::bytes(aggregate.allocatedBytes));
        return expected;
    }
};

TEST_F(ScanEndToEndTest, AFolderChosenFromTheToolbarIsScannedShownAndRestoredAtTheNextLaunch) {
    const auto home = SampleHome::build(fixture, Date::now());
    launch();
    auto* button = app->mainWindow().findChild<ScanToolbarButtons*>("toolbarScanButton");
    ASSERT_NE(button, nullptr);
    auto* choose = button->scopeMenu().findChild<QAction*>("scan.chooseFolder");
    ASSERT_NE(choose, nullptr);
    panel->answer = home.home().string();
    QSignalSpy results(&app->model().scan(), &ScanController::resultsChanged);
    choose->trigger();
    while (app->model().scan().phase().isScanning() || results.isEmpty())
        ASSERT_TRUE(results.wait(30'000)) << "the scan did not finish";
    ASSERT_EQ(app->model().scan().session()->state, ScanSessionState::completed);
    EXPECT_EQ(app->model().section(), AppSection::overview);

    const auto expected = expectedFromTree();
    ASSERT_GT(expected.rows.size(), 3u);
    EXPECT_EQ(shownByOverview(), expected);

    // Showing the window starts the model, which restores the newest stored scan.
    launch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->model().scan().session().has_value(); }, 30'000));
    EXPECT_EQ(app->model().scan().session()->scope.rootURL, home.home().string());
    EXPECT_EQ(shownByOverview(), expected);
}

} // namespace
} // namespace sorvik
