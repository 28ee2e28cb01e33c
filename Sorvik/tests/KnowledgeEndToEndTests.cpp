// The application offscreen, in its own XDG folders, over the sample home standing in for the
// user's home: after a scan, a cache folder the built-in knowledge describes is selected, and the
// inspector's explanation lists the pack's sources and prepares a community search that sends only the
// redacted terms; the settings window shows the knowledge pane.
#include "FuturesForTests.hpp"
#include "ScriptedFilePanel.hpp"
#include "ScriptedFolderPanel.hpp"
#include "Sorvik/App/MainWindow.hpp"
#include "Sorvik/App/SorvikApp.hpp"
#include "Sorvik/Explorer/NodeInspectorView.hpp"
#include "Sorvik/Knowledge/KnowledgeSection.hpp"
#include "Sorvik/Knowledge/KnowledgeSettings.hpp"
#include "Sorvik/Services/RecordingAnnouncer.hpp"
#include "Sorvik/Services/RecordingWorkspaceActions.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/IcuDefaults.hpp"
#include "SorvikTestSupport/SampleHome.hpp"
#include "SorvikTestSupport/ScopedEnvironment.hpp"

#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

TEST(KnowledgeEndToEnd, ADescribedFolderIsExplainedWithItsSourcesAndARedactedSearch) {
    const IcuDefaults icu{"en_US", "UTC"};
    FixtureBuilder fixture{"KnowledgeEndToEnd"};
    ScopedEnvironment variables;
    for (const auto* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        variables.set(name, fixture.path(name));
    variables.set("APP_SANDBOX_CONTAINER_ID", std::nullopt);
    const auto sample = SampleHome::build(fixture, Date::now());
    const auto home = sample.home().string();

    auto live = AppEnvironment::live(LaunchOptions{}, ReleaseConfiguration{});
    // The sample home stands in for the user's: the rules and the knowledge read "~" as it. The
    // environment was made mutable and is only handed over as const.
    auto& environment = const_cast<AppEnvironment&>(*live);
    environment.homeDirectory = home;
    environment.classifier =
        std::make_shared<const ClassificationEngine>(classificationEngineForFixture(home));
    auto workspace = std::make_shared<RecordingWorkspaceActions>();
    environment.workspace = workspace;
    SorvikApp app(std::move(live), std::make_shared<RecordingAnnouncer>(),
                  std::make_shared<ScriptedFolderPanel>(), std::make_shared<ScriptedFilePanel>());
    auto& model = app.model();
    model.settings().update([](UserSettings& settings) { settings.hasCompletedOnboarding = true; });
    model.applyKnowledgeRefiner();

    QSignalSpy results(&model.scan(), &ScanController::resultsChanged);
    model.performScan(ScanScope::make(ScanScopeKind::custom, home, "Sample", false, false, {}, 0));
    while (model.scan().phase().isScanning() || results.isEmpty())
        ASSERT_TRUE(results.wait(30'000)) << "the scan did not finish";

    // Selected in the explorer, the folder's verdict is explained in the inspector column.
    app.openWindow("main");
    model.setSection(AppSection::explorer);
    model.setShowInspector(true);
    const auto path = home + "/" + std::string(SampleHome::Path::safariCache);
    const auto id = model.scan().tree()->nodeIDForPath(path);
    ASSERT_TRUE(id);
    model.selectNode(*id);
    auto& inspector = model.inspector();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !inspector.isLoading() && inspector.classification(); },
                                testing::patience));
    const auto& classification = *inspector.classification();
    ASSERT_TRUE(classification.knowledge()) << "the built-in knowledge does not describe " << path;
    ASSERT_FALSE(classification.sourceReferences().empty());

    auto* column = app.mainWindow().findChild<NodeInspectorView*>();
    ASSERT_NE(column, nullptr);
    ASSERT_EQ(column->state(), NodeInspectorView::State::verdict);
    auto* shown = column->widget()->findChild<KnowledgeSection*>();
    ASSERT_NE(shown, nullptr) << "the inspector shows no explanation of the knowledge";
    auto& section = *shown;
    EXPECT_EQ(section.headline().text().toStdString(), classification.knowledge()->headline);
    ASSERT_EQ(section.sourceRows().size(), classification.sourceReferences().size());
    for (std::size_t index = 0; index < section.sourceRows().size(); ++index)
        EXPECT_EQ(section.sourceRows()[index]->source(), classification.sourceReferences()[index]);
    ASSERT_NE(section.entryBlock(), nullptr);

    section.searchButton().click();
    auto* sheet = section.searchSheet();
    ASSERT_NE(sheet, nullptr);
    const auto query = sheet->queryField().text();
    EXPECT_FALSE(query.isEmpty());
    EXPECT_FALSE(query.contains(QString::fromStdString(home)));
    sheet->openButton().click();
    const auto opened = workspace->lastOpenedURL();
    ASSERT_TRUE(opened);
    EXPECT_EQ(model.links().lastOpenedURL(), opened);
    EXPECT_EQ(opened->scheme(), "https");
    EXPECT_EQ(QUrlQuery(*opened).queryItemValue("q", QUrl::FullyDecoded), query.trimmed());
    EXPECT_FALSE(opened->toString().contains(QString::fromStdString(home)));

    // The settings window's knowledge tab is the knowledge pane, over the same controller.
    app.openWindow("settings");
    auto* pane = app.window("settings")->findChild<KnowledgeSettings*>();
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->summaryLine().text().endsWith("Built into this version of Sorvik"));
}

} // namespace
} // namespace sorvik
