// The whole application offscreen on a folder with planted duplicate files and an installed
// application whose cache is left in the home folder: the duplicates found from their screen go to
// the suggestions, a suggestions group goes into the review, the application's items follow from
// the uninstall screen, and the review's badge counts exactly what was added.
#include "FuturesForTests.hpp"
#include "LaunchedApp.hpp"
#include "Sorvik/App/SidebarView.hpp"
#include "Sorvik/App/SorvikApp.hpp"
#include "Sorvik/Cleanup/CleanupReviewView.hpp"
#include "Sorvik/Cleanup/ReviewContent.hpp"
#include "Sorvik/Components/Contrast.hpp"
#include "Sorvik/Components/RowPainting.hpp"
#include "Sorvik/Review/DuplicatesView.hpp"
#include "Sorvik/Review/SuggestionsView.hpp"
#include "Sorvik/Review/UninstallAssessmentView.hpp"
#include "Sorvik/Review/UninstallView.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/IcuDefaults.hpp"
#include "SorvikTestSupport/ScopedEnvironment.hpp"

#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

namespace fs = std::filesystem;
using testing::eventually;

constexpr std::int64_t copySize = 2 * 1024 * 1024;

// Focuses the list as a click elsewhere would, then presses ↓ twice: each time the keyboard's row
// moves down, while there is a row below, and is framed, by a ring along the row's top edge that stands out
// 3:1 from the card.
template <class List> void expectKeyboardRowFramed(List& list) {
    SCOPED_TRACE(List::staticMetaObject.className());
    ASSERT_TRUE(eventually([&] { return list.isVisible(); }));
    auto* window = list.window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    list.setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(list.hasFocus());
    EXPECT_TRUE(list.focusRect().isEmpty());
    const auto card = RowPainting::cardColor(list.palette());
    for (int step = 0; step < 2; ++step) {
        const int before = list.currentIndex().row();
        QTest::keyClick(&list, Qt::Key_Down);
        const int now = list.currentIndex().row();
        ASSERT_GE(now, 0);
        if (before >= 0 && before + 1 < list.rows().rowCount()) {
            EXPECT_GT(now, before);
        }
        const auto frame = list.focusRect();
        ASSERT_FALSE(frame.isEmpty());
        EXPECT_TRUE(list.visualRect(list.currentIndex()).contains(frame));
        const auto edge =
            window->grab(QRect(list.viewport()->mapTo(window, frame.topLeft()), QSize(frame.width(), 1)))
                .toImage();
        int standing = 0;
        for (int x = 16; x < edge.width() - 16; ++x)
            standing += Contrast::ratio(edge.pixelColor(x, 0), card) >= 3 ? 1 : 0;
        EXPECT_GE(standing, (edge.width() - 32) * 9 / 10) << "row " << list.currentIndex().row();
    }
}

struct ReviewScreensEndToEndTest : ::testing::Test {
    IcuDefaults icu{"en_US", "UTC"};
    // The fixture is the launched application's home, so that its items are the user's own wherever
    // it lies (the temporary folder itself is a system root, whose items are never moved).
    FixtureBuilder fixture{"ReviewScreensEndToEnd"};
    // Leftovers are looked for in the home's caches. The folder's name is the application's
    // identifier, so that it is tied to it exactly.
    FixtureBuilder leftovers{"ReviewScreensApp", cacheFolder(fixture.root())};
    ScopedEnvironment variables;
    std::unique_ptr<SorvikApp> app;

    static fs::path cacheFolder(const fs::path& home) {
        const auto folder = home / ".cache";
        fs::create_directories(folder);
        return folder;
    }

    std::string applicationID() const { return leftovers.root().filename().string(); }

    ReviewScreensEndToEndTest() {
        variables.set("HOME", fixture.root().string());
        for (const auto* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            variables.set(name, fixture.path(name));
        variables.set("APP_SANDBOX_CONTAINER_ID", std::nullopt);
        for (const auto* name :
             {"disk/Photos/holiday.raw", "disk/Backup/holiday.raw", "disk/Downloads/holiday.raw"})
            fixture.patternFile(name, 5, copySize);
        for (const auto* name : {"disk/Music/song.flac", "disk/Backup/song.flac"})
            fixture.patternFile(name, 9, copySize);
        fixture.file(
            "XDG_DATA_HOME/applications/" + applicationID() + ".desktop",
            "[Desktop Entry]\nType=Application\nName=Planted Tool\nExec=planted-tool\nX-AppVersion=1.0\n");
        leftovers.file("cache.db", 8 * 4096);
    }

    SorvikApp& launch() {
        app.reset();
        app = testing::launchedApp();
        return *app;
    }

    template <class View> View& screen() { return testing::shownScreen<View>(*app); }

    std::int64_t reviewBadge() {
        return app->mainWindow().findChild<SidebarView*>()->badge(AppSection::review);
    }

    void scanDisk() {
        auto& model = app->model();
        QSignalSpy results(&model.scan(), &ScanController::resultsChanged);
        model.performScan(
            ScanScope::make(ScanScopeKind::custom, fixture.path("disk"), "Disk", false, false, {}, 0));
        while (model.scan().phase().isScanning() || results.isEmpty())
            ASSERT_TRUE(results.wait(30'000)) << "the scan did not finish";
    }

    // Picks the planted application on the uninstall screen and waits for its assessment.
    UninstallAssessmentView& plantedAssessment() {
        app->model().setSection(AppSection::uninstall);
        auto& uninstall = screen<UninstallView>();
        auto& apps = uninstall.applications();
        EXPECT_TRUE(
            eventually([&] { return apps.isVisible() && uninstall.applicationRows().rowCount() > 0; }));
        for (int row = 0; row < uninstall.applicationRows().rowCount(); ++row)
            if (uninstall.applicationRows().application(row).bundleIdentifier == applicationID()) {
                apps.scrollTo(uninstall.applicationRows().index(row));
                QTest::mouseClick(apps.viewport(), Qt::LeftButton, {},
                                  apps.visualRect(uninstall.applicationRows().index(row)).center());
            }
        if (!eventually([&] { return uninstall.detail() == UninstallView::Detail::assessment; }))
            throw std::runtime_error("the planted application shows no assessment");
        return *uninstall.assessment();
    }

    DuplicatesView& foundDuplicates() {
        app->model().setSection(AppSection::duplicates);
        auto& duplicates = screen<DuplicatesView>();
        if (duplicates.shown() == DuplicatesView::Shown::start && duplicates.startButton())
            duplicates.startButton()->click();
        EXPECT_TRUE(eventually([&] { return duplicates.shown() == DuplicatesView::Shown::results; }));
        return duplicates;
    }

    // The copies the duplicates screen lists, by path.
    static std::vector<std::string> listedCopies(DuplicatesView& duplicates) {
        std::vector<std::string> paths;
        for (const auto& row : duplicates.list().rows().rows())
            if (const auto* copy = std::get_if<DuplicateRow::Copy>(&row.value))
                paths.push_back(copy->copy.url);
        return paths;
    }
};

TEST_F(ReviewScreensEndToEndTest, DuplicatesSuggestionsAndAnApplicationsItemsReachTheReview) {
    launch();
    auto& model = app->model();
    ASSERT_NO_FATAL_FAILURE(scanDisk());

    // Duplicates, found from their screen.
    model.setSection(AppSection::duplicates);
    auto& duplicates = screen<DuplicatesView>();
    ASSERT_EQ(duplicates.shown(), DuplicatesView::Shown::start);
    ASSERT_NE(duplicates.startButton(), nullptr);
    duplicates.startButton()->click();
    ASSERT_TRUE(eventually([&] { return duplicates.shown() == DuplicatesView::Shown::results; }));
    EXPECT_EQ(duplicates.groupCount().value(), "2");
    duplicates.showInSuggestions().click();
    EXPECT_EQ(model.section(), AppSection::suggestions);

    // The copies but the keepers arrive as the duplicates group, which goes into the review whole.
    auto& suggestions = screen<SuggestionsView>();
    ASSERT_TRUE(eventually([&] { return suggestions.shown() == SuggestionsView::Shown::list; }));
    auto& list = suggestions.list();
    int header = -1;
    for (int row = 0; row < list.rows().rowCount(); ++row)
        if (list.rows().index(row).data(SuggestionRowModel::identifierRole).toString() ==
            "groupHeader.duplicates")
            header = row;
    ASSERT_GE(header, 0);
    const auto group = std::get<SuggestionRow::Header>(list.rows().row(header).value);
    EXPECT_EQ(group.count, 3);
    for (int row = header + 1; row <= header + group.count; ++row) {
        list.scrollTo(list.rows().index(row));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.targetRect(row, SuggestionList::Target::checkbox).center());
    }
    ASSERT_EQ(model.cleanup().requests().size(), 3u);
    EXPECT_EQ(suggestions.summary().inReview().value(), "3");

    // The planted application, picked from the uninstall screen, with its default ticks.
    auto& assessment = plantedAssessment();
    const auto ticked = model.uninstall().selectedItems();
    ASSERT_EQ(ticked.size(), 1u);
    EXPECT_EQ(ticked[0].leftover.url, leftovers.root().string());
    ASSERT_TRUE(assessment.addToReview().isEnabled());
    assessment.addToReview().click();
    EXPECT_EQ(model.section(), AppSection::review);

    ASSERT_EQ(model.cleanup().requests().size(), 4u);
    EXPECT_TRUE(model.cleanup().containsPath(leftovers.root().string()));
    EXPECT_EQ(reviewBadge(), 4);
    // Nothing moved: the review is the next step.
    EXPECT_TRUE(fs::exists(leftovers.path("cache.db")));
}

// In each of the lists, ↓ moves the keyboard's row, which is drawn as such.
TEST_F(ReviewScreensEndToEndTest, TheKeyboardsRowIsFramedInEveryList) {
    launch();
    ASSERT_NO_FATAL_FAILURE(scanDisk());
    auto& duplicates = foundDuplicates();
    ASSERT_EQ(duplicates.shown(), DuplicatesView::Shown::results);
    expectKeyboardRowFramed(duplicates.list());

    duplicates.showInSuggestions().click();
    auto& suggestions = screen<SuggestionsView>();
    ASSERT_TRUE(eventually([&] { return suggestions.shown() == SuggestionsView::Shown::list; }));
    expectKeyboardRowFramed(suggestions.list());
    // The row the keyboard is on goes into the review with Space.
    QTest::keyClick(&suggestions.list(), Qt::Key_Space);
    ASSERT_EQ(app->model().cleanup().requests().size(), 1u);

    auto* items = plantedAssessment().items();
    ASSERT_NE(items, nullptr);
    expectKeyboardRowFramed(*items);

    app->model().setSection(AppSection::review);
    auto& review = screen<CleanupReviewView>();
    ASSERT_NE(review.review(), nullptr);
    expectKeyboardRowFramed(review.review()->list());
}

// Copies moved to the Trash leave the duplicates screen: a group keeps its other copies, and a group
// left with one copy leaves the results.
TEST_F(ReviewScreensEndToEndTest, CopiesMovedToTheTrashLeaveTheDuplicateGroups) {
    launch();
    ASSERT_NO_FATAL_FAILURE(scanDisk());
    auto& duplicates = foundDuplicates();
    ASSERT_EQ(duplicates.shown(), DuplicatesView::Shown::results);
    ASSERT_EQ(duplicates.groupCount().value(), "2");

    // The song's one copy that is not kept, and the holiday's copy in Downloads, never the keeper.
    auto& list = duplicates.list();
    const auto downloaded = fixture.path("disk/Downloads/holiday.raw");
    std::vector<std::string> moved;
    for (int row = 0; row < list.rows().rowCount(); ++row) {
        const auto* copy = std::get_if<DuplicateRow::Copy>(&list.rows().row(row).value);
        if (!copy || copy->isKeeper || (copy->copy.url.ends_with(".raw") && copy->copy.url != downloaded))
            continue;
        moved.push_back(copy->copy.url);
        list.scrollTo(list.rows().index(row));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.targetRect(row, DuplicateList::Target::checkbox).center());
    }
    ASSERT_EQ(moved.size(), 2u);
    ASSERT_EQ(app->model().cleanup().requests().size(), 2u);

    app->model().setSection(AppSection::review);
    auto& view = screen<CleanupReviewView>();
    ASSERT_NE(view.review(), nullptr);
    auto& review = *view.review();
    ASSERT_EQ(app->model().cleanup().plan()->items.size(), 2u);
    review.confirmation().click();
    ASSERT_TRUE(review.moveButton().isEnabled());
    review.moveButton().click();
    ASSERT_TRUE(eventually([&] { return view.result() != nullptr; }));
    for (const auto& path : moved)
        ASSERT_FALSE(fs::exists(path)) << path;

    // The section's screen is made anew.
    app->model().setSection(AppSection::duplicates);
    auto& after = screen<DuplicatesView>();
    ASSERT_EQ(after.shown(), DuplicatesView::Shown::results);
    EXPECT_EQ(after.groupCount().value(), "1");
    const std::vector<std::string> expected{fixture.path("disk/Backup/holiday.raw"),
                                            fixture.path("disk/Photos/holiday.raw")};
    EXPECT_EQ(listedCopies(after), expected);
    const auto& header = std::get<DuplicateRow::Header>(after.list().rows().row(0).value);
    EXPECT_EQ(header.copies, 2);
    EXPECT_EQ(header.reclaimableBytes, copySize);
}

} // namespace
} // namespace sorvik
