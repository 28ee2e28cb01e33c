// The whole application offscreen, in its own XDG folders with the real Trash of that data folder:
// items of a scan go into the review, a dry run moves nothing, the confirmed run moves them to the
// Trash, one is put back with its bytes, and the next launch lists the run in the history; a run
// cut off by a kill is settled at the next launch, which says so.
#include "FuturesForTests.hpp"
#include "LaunchedApp.hpp"
#include "Sorvik/App/SorvikApp.hpp"
#include "Sorvik/Cleanup/CleanupReviewView.hpp"
#include "Sorvik/Cleanup/HistoryView.hpp"
#include "Sorvik/Components/BannerOverlay.hpp"
#include "Sorvik/Scan/DiagnosticsView.hpp"
#include "SorvikCore/StoredFile.hpp"
#include "SorvikPersistence/SQLiteStore.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/IcuDefaults.hpp"
#include "SorvikTestSupport/ScopedEnvironment.hpp"

#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sstream>

namespace sorvik {
namespace {

namespace fs = std::filesystem;
using testing::eventually;
using Status = CleanupEntryStatus;

std::string contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream read;
    read << file.rdbuf();
    return read.str();
}

struct CleanupEndToEndTest : ::testing::Test {
    IcuDefaults icu{"en_US", "UTC"};
    // The fixture is the launched application's home, so that its items are the user's own wherever
    // it lies (the temporary folder itself is a system root, whose items are never moved).
    FixtureBuilder fixture{"CleanupEndToEnd"};
    ScopedEnvironment variables;
    std::unique_ptr<SorvikApp> app;

    CleanupEndToEndTest() {
        variables.set("HOME", fixture.root().string());
        for (const auto* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            variables.set(name, fixture.path(name));
        variables.set("APP_SANDBOX_CONTAINER_ID", std::nullopt);
    }

    SorvikApp& launch() {
        app.reset();
        app = testing::launchedApp();
        return *app;
    }

    template <class View> View& screen() { return testing::shownScreen<View>(*app); }

    void scan(const std::string& folder) {
        QSignalSpy results(&app->model().scan(), &ScanController::resultsChanged);
        app->model().performScan(ScanScope::make(ScanScopeKind::custom, folder, "Disk", false, false, {}, 0));
        while (app->model().scan().phase().isScanning() || results.isEmpty())
            ASSERT_TRUE(results.wait(30'000)) << "the scan did not finish";
    }

    void addToReview(const std::string& path) {
        const auto id = app->model().scan().tree()->nodeIDForPath(path);
        ASSERT_TRUE(id) << path;
        app->model().addNodeToReview(*id);
    }
};

TEST_F(CleanupEndToEndTest, ItemsGoToTheTrashComeBackAndStayInTheHistory) {
    const std::vector<std::string> files{"disk/Downloads/setup.iso", "disk/Downloads/old.zip",
                                         "disk/notes.bak"};
    for (std::size_t index = 0; index < files.size(); ++index)
        fixture.file(files[index], std::string(3000 + index, static_cast<char>('a' + index)));
    fixture.file("disk/build/cache/object.o", std::string(7000, 'o'));
    const auto disk = fixture.path("disk");
    launch();
    ASSERT_NO_FATAL_FAILURE(scan(disk));

    // Three files and a folder, as the explorer adds them.
    std::vector<std::string> added;
    for (const auto& relative : {files[0], files[1], files[2], std::string("disk/build")})
        added.push_back(fixture.path(relative));
    for (const auto& path : added)
        ASSERT_NO_FATAL_FAILURE(addToReview(path));
    auto& cleanup = app->model().cleanup();
    ASSERT_EQ(cleanup.requests().size(), 4u);
    app->model().setSection(AppSection::review);
    auto& view = screen<CleanupReviewView>();
    ASSERT_NE(view.review(), nullptr);
    auto& review = *view.review();
    // Items the rules rate high risk are confirmed one by one, as the user would.
    for (int row = 0; row < review.list().rows().rowCount(); ++row) {
        const auto* skipped = std::get_if<CleanupRow::Skipped>(&review.list().rows().row(row).value);
        if (skipped && skipped->item.reason.which() == CleanupSkipReason::Case::highRiskNotConfirmed) {
            QTest::mouseClick(review.list().viewport(), Qt::LeftButton, {},
                              review.list().targetRect(row, CleanupList::Target::control).center());
            row = 0;
        }
    }
    ASSERT_EQ(cleanup.plan()->items.size(), 4u) << cleanup.plan()->skipped.size() << " skipped";

    review.dryRunButton().click();
    ASSERT_TRUE(eventually([&] { return !review.dryRun().isHidden(); }));
    EXPECT_TRUE(review.dryRun().text().startsWith("Nothing was moved. If you confirm now, 4 items"));
    for (const auto& path : added)
        EXPECT_TRUE(fs::exists(path)) << path;

    review.confirmation().click();
    ASSERT_TRUE(review.moveButton().isEnabled());
    review.moveButton().click();
    ASSERT_TRUE(eventually([&] { return view.result() != nullptr; }));
    auto& result = *view.result();
    EXPECT_EQ(result.title(), "4 items moved to the Trash");
    EXPECT_EQ(result.headerSymbol(), "checkmark.circle.fill");
    const auto trash = fixture.path("XDG_DATA_HOME/Trash");
    for (const auto& path : added)
        EXPECT_FALSE(fs::exists(path)) << path;
    EXPECT_TRUE(fs::exists(trash + "/files/setup.iso"));
    EXPECT_TRUE(fs::exists(trash + "/info/setup.iso.trashinfo"));
    EXPECT_TRUE(fs::exists(trash + "/files/build/cache/object.o"));

    // Put back the second file from its row.
    int row = -1;
    for (int index = 0; index < result.list().rows().rowCount(); ++index)
        if (result.list().rows().index(index).data().toString() == "old.zip")
            row = index;
    ASSERT_GE(row, 0);
    QTest::mouseClick(result.list().viewport(), Qt::LeftButton, {},
                      result.list().targetRect(row, CleanupList::Target::control).center());
    ASSERT_TRUE(eventually([&] { return fs::exists(added[1]); }));
    EXPECT_EQ(contents(added[1]), std::string(3001, 'b'));
    EXPECT_FALSE(fs::exists(trash + "/files/old.zip"));
    ASSERT_TRUE(
        eventually([&] { return result.list().targetRect(row, CleanupList::Target::control).isEmpty(); }));

    // The next launch reads the journal from the database.
    launch();
    ASSERT_TRUE(eventually([&] { return app->model().started(); }));
    app->model().setSection(AppSection::history);
    auto& history = screen<HistoryView>();
    ASSERT_TRUE(eventually([&] { return history.operationList().model()->rowCount() == 2; }));
    const auto& newest = app->model().cleanup().operations().front();
    EXPECT_FALSE(newest.isDryRun);
    EXPECT_EQ(newest.itemCount, 4);
    ASSERT_TRUE(eventually([&] { return history.detail().rows().rowCount() == 5; }));
    std::map<std::string, Status> statuses;
    for (int index = 1; index < 5; ++index) {
        const auto& entry = std::get<CleanupRow::Entry>(history.detail().rows().row(index).value).entry;
        statuses[entry.originalPath] = entry.status;
    }
    const std::map<std::string, Status> expected{{added[0], Status::movedToTrash},
                                                 {added[1], Status::restored},
                                                 {added[2], Status::movedToTrash},
                                                 {added[3], Status::movedToTrash}};
    EXPECT_EQ(statuses, expected);
}

// The review and its result speak of one item in the singular and of more in the plural.
TEST_F(CleanupEndToEndTest, TheReviewAndItsResultCountItemsInTheirPluralForms) {
    for (const auto* file : {"disk/first/data.bin", "disk/second/data.bin"})
        fixture.file(file, std::string(4000, 'd'));
    const auto first = fixture.path("disk/first");
    const auto second = fixture.path("disk/second");
    launch();
    ASSERT_NO_FATAL_FAILURE(scan(fixture.path("disk")));
    ASSERT_NO_FATAL_FAILURE(addToReview(first));
    ASSERT_NO_FATAL_FAILURE(addToReview(second));
    app->model().setSection(AppSection::review);
    auto& view = screen<CleanupReviewView>();
    ASSERT_NE(view.review(), nullptr);
    auto& review = *view.review();
    auto& cleanup = app->model().cleanup();
    ASSERT_EQ(cleanup.plan()->items.size(), 2u);
    EXPECT_EQ(review.confirmation().text(), "I reviewed these 2 items and want to move them to the Trash.");
    EXPECT_EQ(review.moveButton().text(), "Move 2 Items to Trash");

    cleanup.removePath(second);
    ASSERT_TRUE(eventually([&] { return cleanup.plan() && cleanup.plan()->items.size() == 1; }));
    EXPECT_EQ(review.confirmation().text(), "I reviewed this item and want to move it to the Trash.");
    EXPECT_EQ(review.confirmation().accessibleName(), review.confirmation().text());
    EXPECT_EQ(review.moveButton().text(), "Move 1 Item to Trash");

    review.confirmation().click();
    ASSERT_TRUE(review.moveButton().isEnabled());
    review.moveButton().click();
    ASSERT_TRUE(eventually([&] { return view.result() != nullptr; }));
    EXPECT_EQ(view.result()->title(), "1 item moved to the Trash");
    EXPECT_FALSE(fs::exists(first));
    EXPECT_TRUE(fs::exists(second));
}

// A journal the database can no longer read is not an empty history: the history says it could
// not be read, and Diagnostics shows why.
TEST_F(CleanupEndToEndTest, AnUnreadableJournalIsSaidToBeUnreadableInTheHistoryAndInDiagnostics) {
    launch();
    ASSERT_TRUE(eventually([&] { return app->model().started(); }));
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open((StoredFile::dataFolderPath() + "/Sorvik.sqlite").c_str(), &database), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(database, "DROP TABLE cleanup_entry; DROP TABLE cleanup_operation;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(database);

    app->model().setSection(AppSection::history);
    auto& history = screen<HistoryView>();
    ASSERT_TRUE(eventually([&] { return app->model().cleanup().historyError().has_value(); }));
    ASSERT_NE(history.emptyState(), nullptr);
    EXPECT_EQ(history.emptyState()->accessibleName(), "Cleanup History Unavailable");

    app->model().setSection(AppSection::diagnostics);
    auto& diagnostics = screen<DiagnosticsView>();
    EXPECT_FALSE(diagnostics.history().isHidden());
    EXPECT_TRUE(diagnostics.historyText().startsWith("The cleanup history could not be read: "))
        << diagnostics.historyText().toStdString();
}

// What a cleanup of 200 items of 100 KB cut off by a kill leaves: 34 items in the Trash with their
// entries, the 35th moved before its entry could say so, the 36th still in place, and no entry
// for the rest. The next launch settles it, says so though the review is empty, and History counts
// the items that reached the Trash against the planned ones.
TEST_F(CleanupEndToEndTest, ACleanupCutOffByAKillIsSettledAtTheNextLaunchWithItsTrueFigures) {
    constexpr std::int64_t itemBytes = 102'400;
    const auto trash = fixture.path("XDG_DATA_HOME/Trash/files");
    const CleanupOperation cut{
        Uuid::random(),  Date{1000}, std::nullopt, CleanupOperationState::running, false,
        200 * itemBytes, 0,          200};
    {
        StoredFile::preparePrivateFolder(StoredFile::dataFolderPath());
        SQLiteStore store(SQLiteStore::defaultDatabasePath());
        store.saveOperation(cut);
        for (int index = 0; index < 36; ++index) {
            const auto name = "item-" + std::to_string(index) + ".bin";
            const bool moved = index < 35;
            fixture.file((moved ? "XDG_DATA_HOME/Trash/files/" : "disk/") + name, std::string(100, 'x'));
            CleanupJournalEntry entry;
            entry.id = Uuid::random();
            entry.operationID = cut.id;
            entry.originalPath = fixture.path("disk/" + name);
            entry.trashPath = moved ? std::optional(trash + "/" + name) : std::nullopt;
            entry.allocatedBytes = itemBytes;
            entry.status = index < 34 ? Status::movedToTrash : Status::pending;
            store.saveEntry(entry);
        }
    }

    launch();
    auto& model = app->model();
    testing::waitFor(model.start());
    EXPECT_TRUE(model.cleanup().requests().empty());
    ASSERT_TRUE(model.cleanup().recovery());
    EXPECT_EQ(model.cleanup().recovery()->foundInTrash.size(), 1u);
    EXPECT_EQ(model.cleanup().recovery()->notMoved.size(), 1u);
    auto* banner = app->mainWindow().findChild<BannerOverlay*>("banner");
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(eventually([&] {
        return banner->message() ==
               "A previous cleanup was interrupted and has been settled. Click to see it in History.";
    }));
    QTest::mouseClick(banner, Qt::LeftButton, {}, banner->capsuleGeometry().center() - banner->pos());
    EXPECT_EQ(model.section(), AppSection::history);

    auto& history = screen<HistoryView>();
    const auto row = history.operationList().model()->index(0, 0);
    ASSERT_TRUE(eventually([&] { return row.data(OperationListModel::summaryRole).isValid(); }));
    const QString summary = "35 of 200 items · 3.6 MB moved to Trash";
    EXPECT_TRUE(eventually([&] { return row.data(OperationListModel::summaryRole).toString() == summary; }))
        << row.data(OperationListModel::summaryRole).toString().toStdString();
    const auto& settled = model.cleanup().operations().front();
    EXPECT_EQ(settled.movedBytes, 35 * itemBytes);
    EXPECT_EQ(settled.itemCount, 200);

    model.setSection(AppSection::diagnostics);
    auto& diagnostics = screen<DiagnosticsView>();
    EXPECT_FALSE(diagnostics.cleanupRecovery().isHidden());
    EXPECT_EQ(
        diagnostics.cleanupRecoveryText().toStdString(),
        "A previous cleanup was interrupted before it finished. Sorvik settled each of its items by where "
        "it found it; History shows what was moved and what stayed.");
}

// What a put-back cut off by a kill leaves: the item's entry says it is being put back, and the item
// is still in the Trash (stopped before the move) or back in its place (after it). The next launch
// settles it and says that a put-back, not a cleanup, was interrupted, in its banner and in
// Diagnostics.
TEST_F(CleanupEndToEndTest, APutBackCutOffByAKillIsSaidToBeAPutBackAtTheNextLaunch) {
    const struct {
        const char* label;
        bool moved;
        Status settled;
    } cases[] = {
        {"stopped before the move", false, Status::movedToTrash},
        {"stopped after the move", true, Status::restored},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        app.reset();
        fs::remove_all(fixture.path("XDG_DATA_HOME"));
        fs::remove_all(fixture.path("disk"));
        const auto original = fixture.path("disk/setup.iso");
        const auto inTrash = fixture.path("XDG_DATA_HOME/Trash/files/setup.iso");
        fixture.file(c.moved ? "disk/setup.iso" : "XDG_DATA_HOME/Trash/files/setup.iso", "setup");
        const CleanupOperation done{Uuid::random(), Date{1000}, Date{1001}, CleanupOperationState::completed,
                                    false,          10'000,     10'000,     1};
        {
            StoredFile::preparePrivateFolder(StoredFile::dataFolderPath());
            SQLiteStore store(SQLiteStore::defaultDatabasePath());
            store.saveOperation(done);
            CleanupJournalEntry entry;
            entry.id = Uuid::random();
            entry.operationID = done.id;
            entry.originalPath = original;
            entry.trashPath = inTrash;
            entry.allocatedBytes = 10'000;
            entry.status = Status::restoring;
            store.saveEntry(entry);
        }

        launch();
        auto& model = app->model();
        testing::waitFor(model.start());
        ASSERT_TRUE(model.cleanup().recovery());
        EXPECT_FALSE(model.cleanup().recovery()->settledCleanups());
        auto* banner = app->mainWindow().findChild<BannerOverlay*>("banner");
        ASSERT_NE(banner, nullptr);
        EXPECT_TRUE(eventually([&] {
            return banner->message() ==
                   "A previous put back was interrupted and has been settled. Click to see it in History.";
        })) << banner->message().toStdString();
        const auto& entries = model.cleanup().entriesByOperation().at(done.id);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries.front().status, c.settled);

        model.setSection(AppSection::diagnostics);
        auto& diagnostics = screen<DiagnosticsView>();
        EXPECT_FALSE(diagnostics.cleanupRecovery().isHidden());
        EXPECT_EQ(
            diagnostics.cleanupRecoveryText().toStdString(),
            "A previous put back was interrupted before it finished. Sorvik settled each of its items by "
            "where it found it; History shows what was put back and what stayed in the Trash.");
    }
}

// A folder that holds a browser's saved passwords is planned with a warning that says so, in the
// plan and in the review's row.
TEST_F(CleanupEndToEndTest, APlannedFolderThatHoldsAPasswordStoreSaysSo) {
    fixture.file("disk/profile/logins.json", std::string(2000, 'l'));
    fixture.file("disk/profile/key4.db", std::string(3000, 'k'));
    fixture.file("disk/profile/places.sqlite", std::string(5000, 'p'));
    const auto folder = fixture.path("disk/profile");
    launch();
    ASSERT_NO_FATAL_FAILURE(scan(fixture.path("disk")));
    ASSERT_NO_FATAL_FAILURE(addToReview(folder));
    app->model().setSection(AppSection::review);
    auto& view = screen<CleanupReviewView>();
    ASSERT_NE(view.review(), nullptr);

    const QString warning =
        "It holds saved passwords, keys or other credentials, which would go to the Trash with it.";
    const auto& plan = app->model().cleanup().plan();
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->items.size(), 1u);
    const auto& warnings = plan->items.front().warnings;
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), warning.toStdString()), warnings.end());
    const auto& rows = view.review()->list().rows();
    QStringList spoken;
    for (int row = 0; row < rows.rowCount(); ++row)
        spoken << rows.index(row).data(Qt::AccessibleTextRole).toString();
    EXPECT_TRUE(spoken.filter("profile").join("\n").contains(warning)) << spoken.join("\n").toStdString();
}

} // namespace
} // namespace sorvik
