/*
 * Checks the panel shown during a scan, from its static text helpers to the widget itself. Title
 * and progress wording are tested as plain functions, while other tests build a panel on the
 * fixture's scan controller, hand it ScanProgress snapshots through display and read back the
 * tiles, path, category rows and orbit. A panel also takes over the controller's state when it is
 * built, so the last test runs its scan first.
 */
#include "LiveModel.hpp"
#include "Sorvik/Scan/ScanProgressPanel.hpp"
#include "SorvikTestSupport/IcuDefaults.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

// Because icu is declared before live, it is set up first and outlives the model. The expected
// strings depend on its en_US formats, as in 1,234 and 9.88 GB.
struct ScanProgressPanelTest : ::testing::Test {
    IcuDefaults icu{"en_US", "UTC"};
    testing::LiveModel live{"ScanProgressPanel"};
};

// Sets just the fields the progress text reads; pending can be left out where an estimate takes
// the place of the folder count.
ScanProgress progressOf(std::optional<double> estimate, double elapsed, std::int64_t pending = 0) {
    ScanProgress progress;
    progress.directoriesPending = pending;
    progress.elapsed = elapsed;
    progress.estimatedFraction = estimate;
    return progress;
}

// A rescan has a fixed title that ignores the session. The angle brackets in the name must come
// through as typed, neither escaped nor dropped.
TEST_F(ScanProgressPanelTest, TheTitleNamesTheScopeOrTheRescan) {
    ScanSession session;
    session.scope.displayName = "Macintosh <HD>";
    struct Case {
        bool rescanning;
        std::optional<ScanSession> session;
        QString expected;
    };
    const Case cases[] = {
        {false, session, "Scanning Macintosh <HD>…"},
        // Without a session the name is empty and the dots follow at once.
        {false, std::nullopt, "Scanning …"},
        {true, session, "Rescanning…"},
        {true, std::nullopt, "Rescanning…"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScanProgressPanel::title(c.rescanning, c.session), c.expected) << c.rescanning;
}

// Elapsed time drops its fraction and stays in minutes past the hour: 3700.9 becomes 3700, which
// is 61 * 60 + 40. The 0.29 case matters because 0.29 * 100 is slightly under 29 in a double, so
// cutting that product directly would show 28.
TEST_F(ScanProgressPanelTest, TheProgressTextGivesTheEstimateOrTheFoldersLeft) {
    struct Case {
        ScanProgress progress;
        QString expected;
    };
    const Case cases[] = {
        {progressOf(std::nullopt, 0), "0 folders left to read · less than a second"},
        {progressOf(std::nullopt, 0.9, 2), "2 folders left to read · less than a second"},
        {progressOf(std::nullopt, 75, 1234), "1,234 folders left to read · 1 min, 15 sec"},
        {progressOf(std::nullopt, 3700.9, 1), "1 folder left to read · 61 min, 40 sec"},
        {progressOf(0.5, 12), "About 50% compared with the previous scan · 12 sec"},
        // The percentage is cut toward zero.
        {progressOf(0.987, 60), "About 98% compared with the previous scan · 1 min"},
        {progressOf(0.99, 1), "About 99% compared with the previous scan · 1 sec"},
        {progressOf(0.29, 1), "About 29% compared with the previous scan · 1 sec"},
        {progressOf(0.004, 1), "About 0% compared with the previous scan · 1 sec"},
        {progressOf(0.0, 1), "About 0% compared with the previous scan · 1 sec"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScanProgressPanel::progressText(c.progress), c.expected) << c.expected.toStdString();
}

TEST_F(ScanProgressPanelTest, BeforeTheFirstSnapshotEverythingReadsZero) {
    ScanProgressPanel panel(live.scan(), false);
    EXPECT_EQ(panel.objectName(), "scanProgressPanel");
    EXPECT_EQ(panel.titleText(), "Scanning …");
    EXPECT_EQ(panel.currentPath(), "");
    EXPECT_EQ(panel.progressLine(), "0 folders left to read · less than a second");
    const QString zeros[] = {"0", "0", "0 bytes", "0"};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(panel.tile(i).value(), zeros[i]) << i;
    EXPECT_FALSE(panel.showsFoundSoFar());
    EXPECT_FALSE(panel.orbit().fraction());
}

TEST_F(ScanProgressPanelTest, ASnapshotFillsTheTilesInTheirOrder) {
    ScanProgressPanel panel(live.scan(), false);
    ScanProgress progress;
    progress.filesDiscovered = 1'234'567;
    progress.directoriesDiscovered = 4'321;
    progress.directoriesPending = 17;
    progress.allocatedBytes = 9'876'543'210;
    progress.issueCount = 12;
    progress.currentPath = "/Users/me/Library/Caches/<odd> name";
    progress.elapsed = 75;
    panel.display(progress);

    struct Tile {
        QString title;
        QString value;
    };
    // Sizes use decimal units: 9,876,543,210 bytes reads 9.88 GB, where units of 1024 would give
    // about 9.2.
    const Tile tiles[] = {{"Items discovered", "1,234,567"},
                          {"Folders", "4,321"},
                          {"Space analyzed", "9.88 GB"},
                          {"Unreadable", "12"}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(panel.tile(i).value(), tiles[i].value) << i;
        EXPECT_EQ(panel.tile(i).accessibleName(), tiles[i].title + ", " + tiles[i].value) << i;
    }
    EXPECT_EQ(panel.currentPath(), "/Users/me/Library/Caches/<odd> name");
    const auto* path = panel.findChild<QLabel*>("scanCurrentPath");
    ASSERT_NE(path, nullptr);
    // With QLabel's default AutoText, angle brackets in a path could be taken for rich text and
    // vanish.
    EXPECT_EQ(path->textFormat(), Qt::PlainText);
    EXPECT_EQ(path->accessibleName(), "Current folder /Users/me/Library/Caches/<odd> name");
    EXPECT_EQ(panel.progressLine(), "17 folders left to read · 1 min, 15 sec");
}

TEST_F(ScanProgressPanelTest, ALongPathIsShortenedInTheMiddle) {
    ScanProgressPanel panel(live.scan(), false);
    // The width is set before display so that a path of 414 characters cannot fit and has to be
    // shortened.
    panel.resize(700, panel.sizeHint().height());
    panel.show();
    ScanProgress progress;
    progress.currentPath = "/Users/me/" + std::string(400, 'a') + "/end";
    panel.display(progress);
    QCoreApplication::processEvents();
    const auto* path = panel.findChild<QLabel*>("scanCurrentPath");
    EXPECT_TRUE(path->text().startsWith("/Users/me/"));
    EXPECT_TRUE(path->text().endsWith("/end"));
    EXPECT_TRUE(path->text().contains(QChar(0x2026)));
    // Shortening touches just the label's text; currentPath keeps the full 10 + 400 + 4
    // characters.
    EXPECT_EQ(panel.currentPath().size(), 414);
}

TEST_F(ScanProgressPanelTest, FoundSoFarListsTheFirstSixCategoriesAgainstTheBytesAnalyzed) {
    ScanProgressPanel panel(live.scan(), false);
    struct Case {
        std::size_t categories;
        std::size_t rows;
    };
    // One panel takes these cases in turn, so going from 8 to 3 to 0 categories also checks that
    // old rows are removed, and the final 6 that the section comes back after being empty.
    const Case cases[] = {{8, 6}, {3, 3}, {0, 0}, {6, 6}};
    for (const auto& c : cases) {
        ScanProgress progress;
        progress.allocatedBytes = 1000;
        for (std::size_t i = 0; i < c.categories; ++i)
            progress.topCategories.push_back(
                {fileCategoryTable.allCases()[i], static_cast<std::int64_t>(100 - i), 0, 1});
        panel.display(progress);
        EXPECT_EQ(panel.showsFoundSoFar(), c.rows > 0) << c.categories;
        ASSERT_EQ(panel.categoryRows().size(), c.rows) << c.categories;
        for (std::size_t i = 0; i < c.rows; ++i)
            EXPECT_EQ(panel.categoryRows()[i]->category(), progress.topCategories[i].category);
    }
}

TEST_F(ScanProgressPanelTest, TheOrbitTakesTheEstimateAndTheMotionSetting) {
    for (const bool reduce : {false, true}) {
        ScanProgressPanel panel(live.scan(), reduce);
        EXPECT_EQ(panel.orbit().animate(), !reduce);
        panel.display(progressOf(0.5, 1));
        EXPECT_EQ(panel.orbit().fraction(), 0.5);
        // A snapshot without an estimate must clear the earlier 0.5, or the orbit would keep
        // showing a stale fraction.
        panel.display(progressOf(std::nullopt, 1));
        EXPECT_FALSE(panel.orbit().fraction());
    }
}

TEST_F(ScanProgressPanelTest, CancelWithoutARunDoesNothing) {
    ScanProgressPanel panel(live.scan(), false);
    EXPECT_EQ(panel.cancelButton().objectName(), "cancelScanPanelButton");
    EXPECT_EQ(panel.cancelButton().text(), "Cancel");
    panel.cancelButton().click();
    EXPECT_EQ(live.scan().phase(), ScanPhase::idle());
}

TEST_F(ScanProgressPanelTest, FollowsTheControllersSession) {
    live.scanDisk();
    ScanProgressPanel panel(live.scan(), false);
    EXPECT_EQ(panel.titleText(), "Scanning Disk…");
    // The last scan's final snapshot.
    ASSERT_TRUE(live.scan().progress());
    // QString::number writes no thousands separators while the tile does, so this comparison needs
    // a scan that finds fewer than 1,000 files.
    EXPECT_EQ(panel.tile(0).value(), QString::number(live.scan().progress()->filesDiscovered));
}

} // namespace
} // namespace sorvik
