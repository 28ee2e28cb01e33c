// The result of a real run: a header that is green only when nothing failed, a journal that could
// not be written shown as the failure it is, the ways back, and rows that follow put-backs.
#include "CleanupScreenFixture.hpp"
#include "Sorvik/Cleanup/CleanupResultView.hpp"
#include "Sorvik/Cleanup/CleanupRowModel.hpp"

#include <QApplication>
#include <filesystem>

namespace sorvik {
namespace {

namespace fs = std::filesystem;
using testing::waitFor;

// Runs real cleanups against the simulated Trash and checks the screen built from the controller's
// last report. A test first sets the failures it wants on the Trash or the journal, then runs the
// cleanup, and calls show() once a report exists. From there it acts through the view's buttons
// and rows, or on the controller directly, and reads the outcome from the view, the disk and the
// recording services. The journal's two hooks act at different depths: refusing an operation stops
// the whole run, while refusing an entry skips that one item.
struct CleanupResultViewTest : testing::CleanupScreenFixture {
    std::unique_ptr<CleanupResultView> view;

    // The new view is built before the assignment destroys the old one, so in a loop two views
    // briefly share the controller. A reference returned by an earlier call is dead after the
    // next.
    CleanupResultView& show() {
        view = std::make_unique<CleanupResultView>(*cleanup, actions, workspace, links);
        view->resize(900, 700);
        view->show();
        QCoreApplication::processEvents();
        return *view;
    }
};

TEST_F(CleanupResultViewTest, TheHeaderIsGreenUnlessSomethingFailed) {
    // The names in failing are files the Trash refuses as locked, while unrecordedEntries makes
    // the journal refuse the entry of every item. The other fields are what the screen must then
    // show.
    struct Case {
        const char* label;
        std::vector<std::string> failing;
        bool unrecordedEntries;
        std::string symbol;
        QString title;
        bool undo;
    } const cases[] = {
        {"everything moved", {}, false, "checkmark.circle.fill", "2 items moved to the Trash", true},
        // Items whose entries could not be written are skipped, not failed.
        {"every item skipped", {}, true, "checkmark.circle.fill", "0 items moved to the Trash", false},
        {"one failure", {"b.bin"}, false, "exclamationmark.circle.fill", "1 item moved to the Trash", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // What did not move can still be under review from the case before, so the review and the
        // report are both emptied first. The files are then written again, because the first case
        // moves them out of the home folder.
        cleanup->clear();
        cleanup->setLastReport(std::nullopt);
        for (const auto* name : {"a.bin", "b.bin"})
            fixture.file(std::string("home/") + name, 100);
        for (const auto& name : c.failing)
            trash->setFailure(TrashServiceError(TrashServiceError::Case::locked), name);
        journal->failEntry = [&](const CleanupJournalEntry&) { return c.unrecordedEntries; };
        run({"a.bin", "b.bin"});
        for (const auto& name : c.failing)
            trash->setFailure(std::nullopt, name);
        journal->failEntry = [](const CleanupJournalEntry&) { return false; };

        auto& shown = show();
        // In the last case the Trash refuses b.bin and takes a.bin: the symbol turns to the
        // exclamation mark, the title counts 1, and Undo stays enabled for the one item that did
        // move.
        EXPECT_EQ(shown.headerSymbol(), c.symbol);
        EXPECT_EQ(shown.title(), c.title);
        EXPECT_EQ(shown.undo().isEnabled(), c.undo);
        EXPECT_TRUE(shown.showsRecoveryNote());
        // The card depends on something having moved, not on the colour of the header: it is there
        // in the first and third cases and absent in the second, where the header is green but 0
        // items moved.
        EXPECT_EQ(shown.supportCard() != nullptr, !cleanup->lastReport()->moved.empty());
    }
}

TEST_F(CleanupResultViewTest, ARunWhoseJournalCouldNotBeWrittenIsShownAsTheFailureItIs) {
    // Refusing the operation itself, rather than an entry, ends the run before any file is
    // touched, which is why a.bin is still in its place below.
    journal->failOperation = [](const CleanupOperation&) { return true; };
    run({"a.bin", "b.bin"});

    EXPECT_TRUE(fs::exists(path("a.bin")));
    // The whole list is compared, so this is the one announcement of the run: no message about
    // moved items may come before or after it.
    EXPECT_EQ(announcer->messages(),
              QStringList{"Nothing was moved: the cleanup journal could not be written."});
    auto& shown = show();
    EXPECT_EQ(shown.headerSymbol(), "exclamationmark.circle.fill");
    EXPECT_EQ(shown.title(), "The cleanup did not run");
    EXPECT_TRUE(shown.subtitle().contains("The database is locked.")) << shown.subtitle().toStdString();
    EXPECT_FALSE(shown.title().contains("moved to the Trash"));
    EXPECT_FALSE(shown.undo().isEnabled());
    EXPECT_FALSE(shown.showsRecoveryNote());
    EXPECT_EQ(shown.supportCard(), nullptr);
    // Still under review, to try again.
    EXPECT_EQ(cleanup->requests().size(), 2u);
}

TEST_F(CleanupResultViewTest, SectionsListMovedFailedAndSkippedWithThePlansOwnSkipsAsOneLiners) {
    trash->setFailure(TrashServiceError(TrashServiceError::Case::locked), "b.bin");
    add({"a.bin", "b.bin", "c.bin"});
    // The planner's own skip: high risk, never confirmed.
    cleanup->addCandidate(testing::candidate(path("d.bin"), {.bytes = 5, .safety = SafetyLevel::highRisk}),
                          nullptr, home);
    // Skipped at run time: its entry cannot be written.
    journal->failEntry = [&](const CleanupJournalEntry& entry) {
        return entry.originalPath == path("c.bin");
    };
    // Confirmed after the last candidate is added, since a change of the review withdraws the
    // confirmation.
    cleanup->setConfirmed(true);
    waitFor(cleanup->execute());

    auto& list = show().list();
    // Headings count as rows, so the items are at 1, 3, 5 and 6. Both skips share one section
    // although c.bin was stopped during the run and d.bin already by the plan; the two differ in
    // the kind of row they get, checked next.
    EXPECT_EQ(testing::CleanupScreenFixture::texts(list),
              (QStringList{"Moved", "a.bin", "Failed", "b.bin", "Skipped", "c.bin", "d.bin"}));
    const auto& rows = list.rows();
    EXPECT_TRUE(std::holds_alternative<CleanupRow::Entry>(rows.row(5).value));
    EXPECT_TRUE(std::holds_alternative<CleanupRow::PlannedSkip>(rows.row(6).value));
    // Works for Entry rows only, as std::get throws for any other alternative. Row 6 is a
    // PlannedSkip and has no mark to read.
    const auto marks = [&](int row) { return std::get<CleanupRow::Entry>(rows.row(row).value).mark; };
    EXPECT_EQ(marks(1), (CleanupMark{"checkmark.circle", CleanupMark::Tint::green}));
    EXPECT_EQ(marks(3), (CleanupMark{"xmark.octagon", CleanupMark::Tint::red}));
    EXPECT_EQ(marks(5), (CleanupMark{"hand.raised", CleanupMark::Tint::orange}));
    // Only the moved entry can be put back.
    EXPECT_EQ(rows.index(1).data(CleanupRowModel::controlRole).toString(), "Put Back");
    for (const int row : {3, 5, 6})
        EXPECT_TRUE(list.targetRect(row, CleanupList::Target::control).isEmpty()) << row;
}

TEST_F(CleanupResultViewTest, PuttingBackARowShowsItsOutcomeAndUndoFollowsWhatIsStillInTheTrash) {
    run({"a.bin", "b.bin"});
    auto& shown = show();
    ASSERT_TRUE(shown.undo().isEnabled());

    testing::CleanupScreenFixture::clickControl(shown.list(), 1);
    // The click gives the test no future to wait on, so it polls: first for the file to be back,
    // then for the row to say so, as the two need not happen in the same turn of the event loop.
    ASSERT_TRUE(testing::eventually([&] { return fs::exists(path("a.bin")); }));
    ASSERT_TRUE(testing::eventually([&] {
        return shown.list()
            .rows()
            .index(1)
            .data(Qt::AccessibleTextRole)
            .toString()
            .contains("Restored to its "
                      "original location.");
    }));
    EXPECT_TRUE(shown.list().targetRect(1, CleanupList::Target::control).isEmpty());
    // b.bin is still in the Trash, so Undo has work left. Once the click below has put that back
    // too, nothing remains and the button goes off.
    EXPECT_TRUE(shown.undo().isEnabled());

    shown.undo().click();
    ASSERT_TRUE(testing::eventually([&] { return !shown.undo().isEnabled(); }));
    EXPECT_TRUE(fs::exists(path("b.bin")));
}

TEST_F(CleanupResultViewTest, APutBackMessageOutranksTheJournals) {
    run({"a.bin"});
    // A copy is changed and handed back to the controller, and this must come before show() so
    // that the first rows already carry the journal's message.
    auto report = *cleanup->lastReport();
    report.moved.front().message = "Moved by the journal's account.";
    cleanup->setLastReport(report);
    auto& shown = show();
    // Looks the row up on each call instead of holding on to it, because the same text is read
    // before and after the put-back.
    const auto message = [&] {
        return std::get<CleanupRow::Entry>(shown.list().rows().row(1).value).message.value_or("");
    };
    EXPECT_EQ(message(), "Moved by the journal's account.");

    // Put back behind the screen's back: the Trash refuses, and its answer replaces the journal's.
    fs::remove_all(fixture.path("trash"));
    // Goes to the controller directly, not through the row's control, so the view must pick up the
    // new message from the controller while it is on screen.
    waitFor(cleanup->restore(report.moved.front()));
    EXPECT_NE(message(), "Moved by the journal's account.");
    EXPECT_EQ(message(), cleanup->restoreMessages().at(report.moved.front().id));
}

TEST_F(CleanupResultViewTest, TheButtonsOpenTheTrashGoToTheHistoryAndFinish) {
    run({"a.bin"});
    auto& shown = show();
    shown.openTrash().click();
    EXPECT_EQ(workspace->lastOpenedURL(),
              QUrl::fromLocalFile(QString::fromStdString(cleanup->trashFolder())));

    shown.viewHistory().click();
    QCoreApplication::processEvents();
    // Comparing all recorded calls also shows that opening the Trash, clicked earlier, went to the
    // workspace and not through the app's actions.
    EXPECT_EQ(actions.calls, std::vector<std::string>{"setSection(history)"});

    // Return presses Done, wherever the keyboard is on the screen.
    shown.list().setFocus();
    // The key goes to the list, which has the focus, and still has to reach Done. Finishing shows
    // in the controller: its last report is gone.
    QTest::keyClick(&shown.list(), Qt::Key_Return);
    EXPECT_FALSE(cleanup->lastReport());
}

} // namespace
} // namespace sorvik
