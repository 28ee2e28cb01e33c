// The duplicates section over a live application model: "Scan First", the start, progress,
// failure and results panels, the header figures of a group, the Keep and Review rows that follow
// the review, what screen readers hear of their boxes and the keyboard's way to their buttons, and
// "Show in Suggestions".
#include "AccessibleRows.hpp"
#include "FuturesForTests.hpp"
#include "LiveModel.hpp"
#include "RecordingAppActions.hpp"
#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Components/EmptyStateView.hpp"
#include "Sorvik/Review/DuplicatesFailurePanel.hpp"
#include "Sorvik/Review/DuplicatesView.hpp"
#include "Sorvik/Services/RecordingAnnouncer.hpp"
#include "Sorvik/Services/RecordingWorkspaceActions.hpp"
#include "SorvikTestSupport/IcuDefaults.hpp"

#include <QApplication>
#include <QHelpEvent>
#include <QPointer>
#include <QTest>
#include <QToolTip>
#include <filesystem>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

using Shown = DuplicatesView::Shown;
using Target = DuplicateList::Target;

// 2 MiB, above the 1 MB under which files are ignored, so that the copies are compared at all.
constexpr std::int64_t copySize = 2 * 1024 * 1024;

// The disk comes before the live model, which takes the disk's root as its home folder. The view
// is declared last and so destroyed first, while the model, services and workspace it was given
// still exist.
struct DuplicatesViewTest : ::testing::Test {
    IcuDefaults icu{"en_US", "UTC"};
    // The copies lie in the application's home, so that they are the user's own wherever the fixture
    // lies (the temporary folder itself is a system root, whose items are never compared).
    FixtureBuilder disk{"DuplicatesViewDisk"};
    testing::LiveModel live{"DuplicatesView", {}, disk.root().string()};
    AppModel& model = live.model();
    std::shared_ptr<RecordingWorkspaceActions> workspace = std::make_shared<RecordingWorkspaceActions>();
    std::unique_ptr<DuplicatesView> view;

    DuplicatesViewTest() {
        // Three identical copies; the oldest, outside Downloads, is the one to keep.
        for (const auto* name : {"Documents/report.pdf", "Downloads/report.pdf", "Backup/report copy.pdf"})
            disk.patternFile(name, 7, copySize);
        // Far older than the files just written, so age marks this copy as the keeper whatever
        // order the fixture wrote them in.
        disk.setModificationDate(Date::fromUnixSeconds(1'600'000'000), "Documents/report.pdf");
    }

    // The controller and the actions are passed apart from the model, so a test can put a recorder
    // in place of the real actions. The view is kept in the fixture because callers hold only a
    // reference; a second call destroys the view before it.
    DuplicatesView& show(DuplicatesController& duplicates, AppActions& actions) {
        view = std::make_unique<DuplicatesView>(DuplicatesView::Services{
            model.scan(), duplicates, model.settings(), model.cleanup(), actions, workspace});
        view->resize(1000, 700);
        view->show();
        QCoreApplication::processEvents();
        return *view;
    }
    DuplicatesView& show() { return show(model.duplicates(), model); }

    // Runs a whole analysis through the model. The spy is attached before the start so that no
    // change is missed, and the phase is checked again after each signal, since many signals may
    // report only progress. The limit of 20 seconds is for each wait, not for the whole run.
    void analyse() {
        auto done = QSignalSpy(&model.duplicates(), &DuplicatesController::phaseChanged);
        model.startDuplicateScan();
        while (model.duplicates().phase().isRunning())
            ASSERT_TRUE(done.wait(20'000));
    }

    // Rows are of several kinds, and get_if passes over headers and recommendations. A path
    // without a row fails the test and gives -1.
    int rowNamed(const std::string& path) const {
        const auto& rows = view->list().rows();
        for (int row = 0; row < rows.rowCount(); ++row)
            if (const auto* copy = std::get_if<DuplicateRow::Copy>(&rows.row(row).value);
                copy && copy->copy.url == path)
                return row;
        ADD_FAILURE() << "no row " << path;
        return -1;
    }

    void click(int row, Target target) {
        auto& list = view->list();
        // Scrolled into view first, because the rectangle below is in viewport coordinates and a
        // click outside the visible part would miss.
        list.scrollTo(list.rows().index(row));
        const auto rect = list.targetRect(row, target);
        // An empty rectangle means the row does not offer this target, as with the keeper's
        // checkbox.
        ASSERT_FALSE(rect.isEmpty());
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
        QCoreApplication::processEvents();
    }
};

TEST_F(DuplicatesViewTest, WithoutATreeTheScreenAsksForAScanWhateverThePhase) {
    auto& shown = show();
    EXPECT_EQ(shown.shown(), Shown::noTree);
    EXPECT_EQ(shown.state()->objectName(), "duplicatesScanFirst");
    // There is no start button because an analysis needs a scanned tree to work on.
    EXPECT_EQ(shown.startButton(), nullptr);
}

TEST_F(DuplicatesViewTest, TheStartPanelNamesTheThresholdAndStartsAnAnalysis) {
    live.scanFolder(disk.root().string(), "Disk");
    // Records calls instead of carrying them out, so the click below is seen as a request and
    // starts no search.
    testing::RecordingAppActions recording(model.explorer());
    auto& shown = show(model.duplicates(), recording);
    ASSERT_EQ(shown.shown(), Shown::start);
    EXPECT_EQ(shown.state()->findChild<QLabel*>("duplicatesThreshold")->text(),
              "Files smaller than 1 MB are ignored.");
    ASSERT_NE(shown.startButton(), nullptr);
    EXPECT_EQ(shown.startButton()->objectName(), "startDuplicatesButton");
    EXPECT_TRUE(shown.startButton()->isEnabled());
    shown.startButton()->click();
    EXPECT_EQ(recording.calls, (std::vector<std::string>{"startDuplicateScan()"}));
}

TEST_F(DuplicatesViewTest, AFreshRunShowsABusyBarWithZeroCountsAndCancelReturnsToTheStart) {
    live.scanFolder(disk.root().string(), "Disk");
    auto& shown = show();
    // No events are processed between this call and the checks, so the panel still shows the empty
    // progress that a run begins with.
    model.startDuplicateScan();
    ASSERT_EQ(shown.shown(), Shown::progress);
    auto* panel = shown.progress();
    ASSERT_NE(panel, nullptr);
    // Qt shows a busy bar when both minimum and maximum are 0, which avoids a misleading 0 %
    // before the total is known.
    EXPECT_EQ(panel->bar().maximum(), 0) << "indeterminate while nothing is counted";
    EXPECT_EQ(panel->stage().text(), "Grouping files by size…");
    EXPECT_EQ(panel->counts().text(), "0 of 0 files · 0 bytes read");
    panel->cancel().click();
    // Checked straight after the click: with no earlier groups held, a cancelled run goes back to
    // the start panel without waiting for the search to stop.
    EXPECT_EQ(shown.shown(), Shown::start);
}

TEST_F(DuplicatesViewTest, StartAndCancelReplaceTheirOwnPanelAndTheKeyboardFollows) {
    live.scanFolder(disk.root().string(), "Disk");
    auto& shown = show();
    shown.activateWindow();
    // QApplication::focusWidget() is null unless one of the application's windows is active, so
    // the focus checks below depend on this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shown));
    // Becomes null if the button is deleted, which lets the test look at it safely after its panel
    // has been replaced.
    QPointer<QPushButton> start = shown.startButton();
    ASSERT_NE(start, nullptr);
    start->setFocus(Qt::TabFocusReason);
    // The click swaps the panel while the button is still handling its own key event. Deleting the
    // button at that point would leave Qt working on a destroyed object, so it has to live until
    // the event is done.
    QTest::keyClick(start, Qt::Key_Space);
    ASSERT_EQ(shown.shown(), Shown::progress);
    EXPECT_EQ(QApplication::focusWidget(), &shown.progress()->cancel());
    EXPECT_FALSE(start.isNull()) << "the start panel outlives the click that replaced it";

    QTest::keyClick(&shown.progress()->cancel(), Qt::Key_Space);
    ASSERT_EQ(shown.shown(), Shown::start);
    // Focus goes to the button that took the old one's place, so a keyboard user can start and
    // cancel again without searching for it.
    EXPECT_EQ(QApplication::focusWidget(), shown.startButton());
}

TEST(DuplicatesProgressPanelTest, EachStageHasItsSentenceAndTheBarFollowsTheCounts) {
    const IcuDefaults icu{"en_US", "UTC"};
    using Stage = DuplicateScanProgress::Stage;
    const std::pair<Stage, const char*> stages[] = {
        {Stage::groupingBySize, "Grouping files by size…"},
        {Stage::comparingMetadata, "Comparing metadata…"},
        {Stage::partialHashing, "Comparing the beginning and end of candidates…"},
        {Stage::fullHashing, "Verifying full contents…"},
        {Stage::finished, "Finished"},
    };
    DuplicatesProgressPanel panel;
    for (const auto& [stage, text] : stages) {
        // The numbers are the total, the files done and the bytes read: 2 of 8 files and 0 bytes.
        panel.setProgress({stage, 8, 2, 0});
        EXPECT_EQ(panel.stage().text(), text);
    }
    EXPECT_GT(panel.bar().maximum(), 0);
    // After the loop the panel still holds 2 of 8, so the bar stands at a quarter of its range,
    // even though the last stage set was the finished one.
    EXPECT_EQ(panel.bar().value(), panel.bar().maximum() / 4);
    EXPECT_EQ(panel.counts().text(), "2 of 8 files · 0 bytes read");
    // The files are counted by the total.
    panel.setProgress({Stage::fullHashing, 1, 1, 4096});
    EXPECT_EQ(panel.counts().text(), "1 of 1 file · " + DisplayFormat::bytes(4096) + " read");
    // One file is done here as in the case before, but the total is 2, so the text says "files":
    // the noun follows the total and not the number done.
    panel.setProgress({Stage::fullHashing, 2, 1, 4096});
    EXPECT_EQ(panel.counts().text(), "1 of 2 files · " + DisplayFormat::bytes(4096) + " read");
}

TEST(DuplicatesFailurePanelTest, TheMessageShowsAsTheControllerHoldsItAsPlainText) {
    // Holds markup and typographic quotes on purpose, as a path or system message might.
    const QString message = "Could not read <b>“Backup”</b>: Permission denied";
    DuplicatesFailurePanel panel(message);
    EXPECT_EQ(panel.message().text(), message);
    // The text alone would compare equal in either format. Only the plain format makes the label
    // show the tags as characters instead of turning "Backup" bold.
    EXPECT_EQ(panel.message().textFormat(), Qt::PlainText);
    EXPECT_EQ(panel.tryAgain().text(), "Try Again");
}

TEST_F(DuplicatesViewTest, ResultsShowTheFiguresAKeeperAndReviewBoxesThatFollowTheReview) {
    live.scanFolder(disk.root().string(), "Disk");
    auto& shown = show();
    analyse();
    ASSERT_EQ(shown.shown(), Shown::results);
    EXPECT_EQ(shown.groupCount().value(), "1");
    const auto& rows = shown.list().rows();
    ASSERT_EQ(rows.rowCount(), 5); // the header, three copies, the recommendation
    // The group takes the name of the copy in Backup, whose path sorts first, and not that of the
    // keeper in Documents. Its total counts every copy, keeper included: 3 × 2 MiB = 6 MiB.
    const auto& header = std::get<DuplicateRow::Header>(rows.row(0).value);
    EXPECT_EQ(header.name, "report copy.pdf");
    EXPECT_EQ(header.copies, 3);
    EXPECT_EQ(header.totalBytes, 3 * copySize);

    const int keeper = rowNamed(disk.path("Documents/report.pdf"));
    EXPECT_TRUE(std::get<DuplicateRow::Copy>(rows.row(keeper).value).isKeeper);
    // The keeper offers no box, so the copy meant to stay cannot be ticked for review from its own
    // row.
    EXPECT_TRUE(shown.list().targetRect(keeper, Target::checkbox).isEmpty());
    const int download = rowNamed(disk.path("Downloads/report.pdf"));
    click(download, Target::checkbox);
    ASSERT_EQ(model.cleanup().requests().size(), 1u);
    // The request knows the size of the whole group, 3, though only one copy was ticked.
    EXPECT_EQ(model.cleanup().requests()[0].duplicateCopyCount(), 3);
    EXPECT_TRUE(std::get<DuplicateRow::Copy>(rows.row(download).value).inReview);
    // Taken out of the review elsewhere, the box clears here.
    model.cleanup().removePath(disk.path("Downloads/report.pdf"));
    // The row is read again without processing events, so the list has to follow the cleanup at
    // once. The row number found earlier still holds, because a change in the review neither adds
    // nor moves rows.
    EXPECT_FALSE(std::get<DuplicateRow::Copy>(rows.row(download).value).inReview);

    click(download, Target::reveal);
    EXPECT_EQ(workspace->revealed().size(), 1);

    shown.showInSuggestions().click();
    EXPECT_EQ(model.section(), AppSection::suggestions);
    // Two of the three copies are suggested; the keeper is left out.
    EXPECT_EQ(model.suggestions().duplicateCandidates().size(), 2u);
}

// A copy in a Linux place that tools expect to find, a game's folder here, is named in Linux words.
TEST_F(DuplicatesViewTest, ACopyInALinuxApplicationFolderIsSaidToBeInAnApplicationFolder) {
    // A fourth copy with the same pattern and size, so it joins the group of the other three.
    disk.patternFile("Games/Atlas/report.pdf", 7, copySize);
    live.scanFolder(disk.root().string(), "Disk");
    auto& shown = show();
    analyse();
    ASSERT_EQ(shown.shown(), Shown::results);
    const auto& rows = shown.list().rows();
    const int game = rowNamed(disk.path("Games/Atlas/report.pdf"));
    // Checked first because both the recommendation and the mark in the row depend on it; a
    // failure here points to the classification and not to the view.
    ASSERT_TRUE(std::get<DuplicateRow::Copy>(rows.row(game).value).copy.isInSensitiveLocation);
    // The recommendation is the last row, after the header and the four copies.
    EXPECT_EQ(std::get<DuplicateRow::Recommendation>(rows.row(rows.rowCount() - 1).value).text,
              "Some copies are inside application folders or package-managed folders. Review manually; tools "
              "may expect every copy.");

    auto& list = shown.list();
    list.scrollTo(rows.index(game));
    const auto mark = list.targetRect(game, Target::sensitive).center();
    // Sent directly to the viewport, so the test need not rest the pointer there and wait for Qt's
    // tooltip delay. The event carries the position twice, in the viewport and on the screen.
    // sendEvent() returns after the event is handled, so the text can be read on the next line.
    QHelpEvent help(QEvent::ToolTip, mark, list.viewport()->mapToGlobal(mark));
    QCoreApplication::sendEvent(list.viewport(), &help);
    EXPECT_EQ(QToolTip::text(), "Inside an application folder or package-managed folder");
}

// Screen readers hear whether a copy's box is ticked, and → reaches the reveal button of every copy,
// the keeper's included.
TEST_F(DuplicatesViewTest, ACopysBoxIsReadAndItsButtonsReachedFromTheKeyboard) {
    using testing::AccessibleBox;
    live.scanFolder(disk.root().string(), "Disk");
    // Taken before the analysis and used after it, so the list must remain the same object while
    // the panels around it change.
    auto& list = show().list();
    analyse();
    const int keeper = rowNamed(disk.path("Documents/report.pdf"));
    const int download = rowNamed(disk.path("Downloads/report.pdf"));
    // An empty value stands for a row without a box. In the others the first flag says there is a
    // box and the second whether it is ticked.
    EXPECT_EQ(testing::accessibleBox(list, keeper), (AccessibleBox{}));
    EXPECT_EQ(testing::accessibleBox(list, download), (AccessibleBox{true, false}));
    EXPECT_EQ(testing::accessibleBox(list, 0), (AccessibleBox{})) << "the group's header";

    list.setCurrentIndex(list.rows().index(download));
    // With no button chosen yet, Space works the row's box and puts the copy in the review.
    QTest::keyClick(&list, Qt::Key_Space);
    ASSERT_EQ(model.cleanup().requests().size(), 1u);
    EXPECT_EQ(testing::accessibleBox(list, download), (AccessibleBox{true, true}));
    // The first press chooses the box and the second the reveal button, so the keys follow the
    // order of the row's controls.
    QTest::keyClick(&list, Qt::Key_Right);
    ASSERT_EQ(list.chosenControl(), Target::checkbox);
    QTest::keyClick(&list, Qt::Key_Right);
    ASSERT_EQ(list.chosenControl(), Target::reveal);
    QTest::keyClick(&list, Qt::Key_Return);
    ASSERT_EQ(workspace->revealed().size(), 1);
    EXPECT_EQ(workspace->revealed()[0].toLocalFile().toStdString(), disk.path("Downloads/report.pdf"));

    list.setCurrentIndex(list.rows().index(keeper));
    // The keeper has no box, so a single press reaches its reveal button.
    QTest::keyClick(&list, Qt::Key_Right);
    ASSERT_EQ(list.chosenControl(), Target::reveal);
    QTest::keyClick(&list, Qt::Key_Space);
    // Still 1 after a second reveal, and the entry is now the keeper's path: the recorder holds
    // the latest call and does not add them up.
    ASSERT_EQ(workspace->revealed().size(), 1);
    EXPECT_EQ(workspace->revealed()[0].toLocalFile().toStdString(), disk.path("Documents/report.pdf"));
    EXPECT_EQ(model.cleanup().requests().size(), 1u) << "Space works the chosen button, not a box";
}

TEST_F(DuplicatesViewTest, AnAnalysisThatFindsNothingOffersToAnalyzeAgain) {
    // Both rewrites come before the scan. The three files keep the same size but now hold patterns
    // 9, 7 and 11, so they pass as candidates by size and only their contents rule them out.
    disk.patternFile("Backup/report copy.pdf", 9, copySize);
    disk.patternFile("Downloads/report.pdf", 11, copySize);
    live.scanFolder(disk.root().string(), "Disk");
    auto& shown = show();
    analyse();
    ASSERT_EQ(shown.shown(), Shown::noDuplicates);
    // The panel for an empty result has its own start button, found through the same accessor as
    // the one on the start panel; only the label differs.
    ASSERT_NE(shown.startButton(), nullptr);
    EXPECT_EQ(shown.startButton()->text(), "Analyze Again");
}

} // namespace
} // namespace sorvik
