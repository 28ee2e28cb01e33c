// The whole application through its first launches, offscreen, each launch a process of its own in
// the same temporary home and XDG folders: the first shows onboarding and "Scan Home Folder" scans
// the home; the next goes straight to the main window, where the settings window changes a
// threshold; the one after finds it kept.
#include "ScriptedFilePanel.hpp"
#include "ScriptedFolderPanel.hpp"
#include "Sorvik/App/SorvikApp.hpp"
#include "Sorvik/Services/RecordingAnnouncer.hpp"
#include "Sorvik/Settings/SettingsView.hpp"
#include "SorvikCore/PathUtilities.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <QCoreApplication>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace sorvik {
namespace {

// Names the fixture home to a launch, which checks that the application took it from HOME.
constexpr const char* expectedHomeVariable = "SORVIK_EXPECTED_HOME";

// One launch, as main() makes it: the installed configuration and the environment's own folders.
std::unique_ptr<SorvikApp> launchApplication() {
    auto app = std::make_unique<SorvikApp>(AppEnvironment::make({}), std::make_shared<RecordingAnnouncer>(),
                                           std::make_shared<ScriptedFolderPanel>(),
                                           std::make_shared<ScriptedFilePanel>());
    app->openWindow("main");
    return app;
}

std::string expectedHome() {
    const char* home = std::getenv(expectedHomeVariable);
    return home ? PathUtilities::normalize(home) : std::string();
}

SettingsView& openSettings(SorvikApp& app) {
    app.openWindow("settings");
    auto* view = qobject_cast<SettingsView*>(app.window("settings"));
    EXPECT_NE(view, nullptr);
    view->setCurrentWidget(&view->scanning());
    return *view;
}

// The launches themselves run only inside the process the test below starts for each.

TEST(OnboardingLaunchStep, DISABLED_FirstLaunchScansTheHomeFromOnboarding) {
    ASSERT_FALSE(expectedHome().empty());
    const auto app = launchApplication();
    auto& model = app->model();
    EXPECT_EQ(model.environment().homeDirectory, expectedHome());
    auto& root = app->mainWindow().root();
    ASSERT_TRUE(root.showsOnboarding());
    auto* start = root.findChild<QPushButton*>("onboardingStartScanButton");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->text(), "Scan Home Folder");

    QSignalSpy results(&model.scan(), &ScanController::resultsChanged);
    start->click();
    // The main window replaces onboarding at once, before the scan has anything to show.
    EXPECT_FALSE(root.showsOnboarding());
    EXPECT_TRUE(model.settings().settings().hasCompletedOnboarding);
    while (model.scan().phase().isScanning() || results.isEmpty())
        ASSERT_TRUE(results.wait(60'000)) << "no result";
    const auto& session = model.scan().session();
    ASSERT_TRUE(session);
    EXPECT_EQ(session->scope.kind, ScanScopeKind::home);
    EXPECT_EQ(session->scope.rootURL, expectedHome());
    EXPECT_EQ(session->state, ScanSessionState::completed);
    EXPECT_TRUE(model.scan().tree()->nodeIDForPath(expectedHome() + "/Documents"));
    EXPECT_EQ(model.settings().settings().lastScopeKind, ScanScopeKind::home);
}

TEST(OnboardingLaunchStep, DISABLED_RelaunchGoesStraightToTheMainWindowAndChangesAThreshold) {
    const auto app = launchApplication();
    auto& root = app->mainWindow().root();
    EXPECT_FALSE(root.showsOnboarding());
    EXPECT_NE(root.sidebar(), nullptr);
    auto& picker = openSettings(*app).scanning().retentionThreshold();
    EXPECT_EQ(picker.selectedTitle(), "256 KB");
    const int index = picker.box().findText("64 KB");
    ASSERT_GE(index, 0);
    emit picker.box().activated(index);
    EXPECT_EQ(app->model().settings().settings().retentionThreshold, 65'536);
}

TEST(OnboardingLaunchStep, DISABLED_ThirdLaunchKeepsTheThreshold) {
    const auto app = launchApplication();
    EXPECT_FALSE(app->mainWindow().root().showsOnboarding());
    EXPECT_EQ(app->model().settings().settings().retentionThreshold, 65'536);
    EXPECT_EQ(openSettings(*app).scanning().retentionThreshold().selectedTitle(), "64 KB");
    const auto scope = app->model().makeScope(ScanScopeKind::home);
    ASSERT_TRUE(scope);
    EXPECT_EQ(scope->retentionThreshold, 65'536);
}

struct OnboardingEndToEndTest : ::testing::Test {
    FixtureBuilder fixture{"OnboardingEndToEnd"};

    OnboardingEndToEndTest() {
        fixture.file("home/Documents/report.pdf", 30'000);
        fixture.file("home/Projects/app/main.c", std::string(5000, 'x'));
        fixture.file("home/Music/song.mp3", 20'000);
    }

    // Runs one launch step in a process of its own, with HOME at the fixture home; its output on
    // failure.
    void launch(const QString& step) {
        QProcess process;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", QString::fromStdString(fixture.path("home")));
        for (const auto* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            environment.insert(name, QString::fromStdString(fixture.path(name)));
        environment.remove("APP_SANDBOX_CONTAINER_ID");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert(expectedHomeVariable, QString::fromStdString(fixture.path("home")));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(
            QCoreApplication::applicationFilePath(),
            {"--gtest_also_run_disabled_tests", "--gtest_filter=OnboardingLaunchStep.DISABLED_" + step});
        ASSERT_TRUE(process.waitForFinished(180'000)) << step.toStdString() << " did not finish";
        const auto output = QString::fromUtf8(process.readAll());
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    }
};

TEST_F(OnboardingEndToEndTest, FirstLaunchScansTheHomeAndLaterLaunchesKeepTheSettings) {
    launch("FirstLaunchScansTheHomeFromOnboarding");
    launch("RelaunchGoesStraightToTheMainWindowAndChangesAThreshold");
    launch("ThirdLaunchKeepsTheThreshold");
}

} // namespace
} // namespace sorvik
