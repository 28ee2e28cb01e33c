// A launch that finds the database damaged tells the user at once: the whole application, offscreen,
// over a data folder whose database cannot be read, shows a banner that opens Diagnostics, where
// the recovery is named beside the storage warning, or why it could not be recovered. A file damaged
// where only the launch's reads find it is recovered in that launch, with the cleanup history that
// could be read.
#include "DamagedDatabase.hpp"
#include "LaunchedApp.hpp"
#include "Sorvik/Cleanup/HistoryView.hpp"
#include "Sorvik/Components/BannerOverlay.hpp"
#include "Sorvik/Scan/DiagnosticsView.hpp"
#include "SorvikPersistence/SQLiteStore.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/ScopedEnvironment.hpp"

#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>

namespace sorvik {
namespace {

namespace fs = std::filesystem;
using testing::damagePage;
using testing::eventually;
using testing::rootPage;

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
    const auto& recovery = model.environment().databaseRecovery->text();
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

// The fresh file cannot be made (a folder holds its temporary name, as a full disk would refuse it):
// the damaged file stays as it was, the launch says why it could not be recovered, and the next
// launch, with room for the fresh file, recovers it.
TEST_F(DatabaseRecoveryLaunchTest, ADatabaseThatCannotBeRecoveredSaysWhyAndTheNextLaunchRecoversIt) {
    const auto database = fixture.path("XDG_DATA_HOME/Sorvik/Sorvik.sqlite");
    fixture.file("XDG_DATA_HOME/Sorvik/Sorvik.sqlite", "not a database");
    fixture.directory("XDG_DATA_HOME/Sorvik/Sorvik.sqlite-fresh/in-the-way");
    {
        const auto app = testing::launchedApp();
        auto& model = app->model();
        const auto& recovery = model.environment().databaseRecovery->text();
        ASSERT_TRUE(recovery);
        EXPECT_NE(recovery->find("could not be recovered (unable to open database file)"), std::string::npos)
            << *recovery;
        auto* banner = app->mainWindow().findChild<BannerOverlay*>("banner");
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->message(),
                  "The scan database is damaged and could not be recovered. Click for details.");
        QTest::mouseClick(banner, Qt::LeftButton, {}, banner->capsuleGeometry().center() - banner->pos());
        auto& diagnostics = testing::shownScreen<DiagnosticsView>(*app);
        EXPECT_FALSE(diagnostics.storage().isHidden());
        EXPECT_TRUE(diagnostics.storageText().startsWith(QString::fromStdString(*recovery)));
        testing::waitFor(model.start());
        EXPECT_TRUE(model.cleanup().historyError()) << "an unreadable history is not an empty one";
    }
    std::ifstream kept(database);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not a database");
    EXPECT_TRUE(fs::exists(database + "-check"));

    fs::remove_all(database + "-fresh");
    const auto app = testing::launchedApp();
    EXPECT_EQ(app->mainWindow().findChild<BannerOverlay*>("banner")->message(), bannerText);
    const auto& recovered = app->model().environment().sqliteStore->recovery();
    ASSERT_TRUE(recovered);
    EXPECT_FALSE(recovered->failure);
    std::ifstream aside(recovered->movedAside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), "not a database");
    EXPECT_FALSE(fs::exists(database + "-check"));
}

TEST_F(DatabaseRecoveryLaunchTest, AnIntactDatabaseShowsNoBanner) {
    { SQLiteStore store(fixture.path("XDG_DATA_HOME/Sorvik/Sorvik.sqlite")); }
    const auto app = testing::launchedApp();
    testing::waitFor(app->model().start());
    EXPECT_FALSE(app->model().environment().databaseRecovery->text());
    EXPECT_FALSE(app->model().banners().current());
}

// Writes 4 KB of random bytes over the middle of the closed file.
void damageMiddle(const std::string& path) {
    const auto size = fs::file_size(path);
    std::mt19937 random(7);
    std::string bytes(4096, '\0');
    for (auto& byte : bytes)
        byte = static_cast<char>(random());
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(size / 2));
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Not one entry of the journal can be read once the page that roots them is damaged: the notice
// says that the history of earlier cleanups could not be read and where their items are, and
// History says so of the cleanup whose entries were lost rather than show it empty.
TEST_F(DatabaseRecoveryLaunchTest, AJournalWhoseEntriesCannotBeReadSaysWhereTheirItemsAre) {
    const auto database = fixture.path("XDG_DATA_HOME/Sorvik/Sorvik.sqlite");
    const CleanupOperation done{Uuid::random(), Date{1000}, Date{1001}, CleanupOperationState::completed,
                                false,          10'500'000, 10'500'000, 1};
    {
        SQLiteStore store(database);
        store.saveOperation(done);
        CleanupJournalEntry moved;
        moved.id = Uuid::random();
        moved.operationID = done.id;
        moved.originalPath = fixture.path("disk/setup.iso");
        moved.trashPath = fixture.path("XDG_DATA_HOME/Trash/files/setup.iso");
        moved.allocatedBytes = 10'500'000;
        moved.status = CleanupEntryStatus::movedToTrash;
        store.saveEntry(moved);
    }
    damagePage(database, rootPage(database, "cleanup_entry"));
    testing::markFoundDamaged(database);

    const auto app = testing::launchedApp();
    auto& model = app->model();
    const auto& recovery = model.environment().databaseRecovery->text();
    ASSERT_TRUE(recovery);
    EXPECT_NE(
        recovery->find("A new one was started, but the history of earlier cleanups could not be read from "
                       "the damaged file. What they moved is still in the Trash, where the file manager "
                       "can put it back."),
        std::string::npos)
        << *recovery;
    testing::waitFor(model.start());

    model.setSection(AppSection::history);
    auto& history = testing::shownScreen<HistoryView>(*app);
    ASSERT_TRUE(eventually([&] { return model.cleanup().operations() == std::vector{done}; }));
    ASSERT_TRUE(eventually([&] { return !history.lostEntries().isHidden(); }));
    EXPECT_EQ(history.lostEntries().text(),
              "The item of this cleanup could not be read after the database was damaged; it is in the "
              "Trash, where the file manager can put it back.");
    EXPECT_EQ(history.detail().rows().rowCount(), 1) << "the heading alone";
}

// The journal lies at the file's end, after the nodes of a scan of many files: the launch reads it
// well, and meets the damage only as it restores the scan.
TEST_F(DatabaseRecoveryLaunchTest, AFileDamagedInTheMiddleIsRecoveredInTheLaunchThatMeetsTheDamage) {
    for (int index = 0; index < 2000; ++index)
        fixture.file("disk/files/file-with-a-long-name-" + std::to_string(index) + ".txt", 10);
    fixture.file("disk/Downloads/setup.iso", std::string(3000, 'i'));
    const auto moved = fixture.path("disk/Downloads/setup.iso");
    {
        const auto app = testing::launchedApp();
        testing::waitFor(app->model().start());
        QSignalSpy results(&app->model().scan(), &ScanController::resultsChanged);
        app->model().performScan(
            ScanScope::make(ScanScopeKind::custom, fixture.path("disk"), "Disk", false, false, {}, 0));
        while (app->model().scan().phase().isScanning() || results.isEmpty())
            ASSERT_TRUE(results.wait(30'000)) << "the scan did not finish";
        const auto id = app->model().scan().tree()->nodeIDForPath(moved);
        ASSERT_TRUE(id);
        app->model().addNodeToReview(*id);
        auto& cleanup = app->model().cleanup();
        cleanup.setConfirmedHighRiskIDs({moved});
        cleanup.setConfirmed(true);
        testing::waitFor(cleanup.execute());
        ASSERT_FALSE(fs::exists(moved));
    }
    const auto database = fixture.path("XDG_DATA_HOME/Sorvik/Sorvik.sqlite");
    ASSERT_FALSE(fs::exists(database + "-wal")) << "the log is folded into the file at closing";
    damageMiddle(database);

    const auto app = testing::launchedApp();
    auto& model = app->model();
    auto* banner = app->mainWindow().findChild<BannerOverlay*>("banner");
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(eventually([&] { return banner->message() == bannerText; }));
    QTest::mouseClick(banner, Qt::LeftButton, {}, banner->capsuleGeometry().center() - banner->pos());
    EXPECT_EQ(model.section(), AppSection::diagnostics);
    testing::waitFor(model.start());

    const auto& recovery = model.environment().databaseRecovery->text();
    ASSERT_TRUE(recovery);
    const auto aside = model.environment().sqliteStore->recovery()->movedAside;
    EXPECT_TRUE(aside.starts_with(database + ".bad-")) << aside;
    EXPECT_TRUE(fs::exists(aside));
    EXPECT_NE(recovery->find("(1 item)"), std::string::npos) << *recovery;
    auto& diagnostics = testing::shownScreen<DiagnosticsView>(*app);
    EXPECT_FALSE(diagnostics.storage().isHidden());
    EXPECT_EQ(diagnostics.storageText().toStdString(), *recovery) << "nothing failed to be saved";
    EXPECT_FALSE(model.scan().session()) << "earlier scans have to be run again";

    // The history read from the fresh file puts the item back.
    model.setSection(AppSection::history);
    auto& history = testing::shownScreen<HistoryView>(*app);
    ASSERT_TRUE(eventually([&] { return history.detail().rows().rowCount() == 2; }));
    const auto& entry = std::get<CleanupRow::Entry>(history.detail().rows().row(1).value).entry;
    EXPECT_EQ(entry.originalPath, moved);
    EXPECT_EQ(entry.status, CleanupEntryStatus::movedToTrash);
    QTest::mouseClick(history.detail().viewport(), Qt::LeftButton, {},
                      history.detail().targetRect(1, CleanupList::Target::control).center());
    ASSERT_TRUE(eventually([&] { return fs::exists(moved); }));
    EXPECT_EQ(fs::file_size(moved), 3000u);
}

} // namespace
} // namespace sorvik
