// The review section: what it shows in which state, the summary's figures and badges, the rules
// that enable the confirmation box, Dry Run and Move, the per-item high-risk toggle, the dry-run
// sentence and the notice of an interrupted cleanup.
#include "AccessibleRows.hpp"
#include "CleanupScreenFixture.hpp"
#include "Sorvik/Cleanup/CleanupReviewView.hpp"
#include "Sorvik/Cleanup/CleanupRowModel.hpp"
#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Components/SystemSymbol.hpp"

#include <QSignalSpy>
#include <filesystem>

namespace sorvik {
namespace {

namespace fs = std::filesystem;
using testing::waitFor;
using Shown = CleanupReviewView::Shown;

// Drives the review section through its states and checks each against the controller that decides
// them. Most tests put candidates under review, show the view, act by click or key, and then read
// both the controller's state and what is drawn. The view is expected to follow changes made while
// it is on screen, so tests call show() once and go on adding, removing or confirming. The
// suggestions controller feeds the empty state alone, and the recovery report is set by hand
// instead of coming from an interrupted run.
struct CleanupReviewViewTest : testing::CleanupScreenFixture {
    std::unique_ptr<CleanupReviewView> view;

    CleanupReviewView& show() {
        view = std::make_unique<CleanupReviewView>(*cleanup, suggestions, actions, workspace, links);
        view->resize(1000, 800);
        view->show();
        QCoreApplication::processEvents();
        return *view;
    }

    // Needs the view to be in its review state, with something under review and no report waiting.
    // Tests call it again after a change instead of assuming that parts of the content, such as
    // the activity label, are still there.
    ReviewContent& review() {
        EXPECT_NE(view->review(), nullptr);
        return *view->review();
    }
};

TEST_F(CleanupReviewViewTest, TheLastReportWinsOverTheReviewUntilItIsDone) {
    trash->setFailure(TrashServiceError(TrashServiceError::Case::locked), "b.bin");
    // Shown before anything is added, so the one view has to go from empty to review to result by
    // itself.
    auto& shown = show();
    EXPECT_EQ(shown.shown(), Shown::empty);
    add({"a.bin", "b.bin"});
    EXPECT_EQ(shown.shown(), Shown::review);
    cleanup->setConfirmed(true);
    waitFor(cleanup->execute());
    // The failed item stays under review, but the result comes first.
    ASSERT_EQ(cleanup->requests().size(), 1u);
    ASSERT_EQ(shown.shown(), Shown::result);

    // Done drops the report but not the review, so b.bin, which the Trash refused, is there to be
    // tried again. a.bin moved and does not come back.
    shown.result()->done().click();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.shown(), Shown::review);
    EXPECT_EQ(testing::CleanupScreenFixture::texts(review().list()),
              (QStringList{"Will be moved to the Trash", "b.bin"}));
}

TEST_F(CleanupReviewViewTest, TheEmptyStateOffersTheSuggestionsOnlyWhenThereAreAny) {
    auto& shown = show();
    ASSERT_NE(shown.emptyState(), nullptr);
    EXPECT_EQ(shown.emptyState()->objectName(), "reviewEmptyState");
    EXPECT_EQ(shown.emptyState()->actionButton(), nullptr);

    // A duplicate candidate counts as a suggestion.
    suggestions.setDuplicateCandidates({testing::candidate(path("a.bin"))});
    // The view is already on screen, so the button has to appear in answer to the change, without
    // another show(). Taking the candidates away again must remove it the same way.
    ASSERT_NE(shown.emptyState(), nullptr);
    ASSERT_NE(shown.emptyState()->actionButton(), nullptr);
    shown.emptyState()->actionButton()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(actions.calls, std::vector<std::string>{"setSection(suggestions)"});

    suggestions.setDuplicateCandidates({});
    ASSERT_NE(shown.emptyState(), nullptr);
    EXPECT_EQ(shown.emptyState()->actionButton(), nullptr);
}

TEST_F(CleanupReviewViewTest, TheSummaryCountsBadgesInSafetyOrderSkippingZeros) {
    // The item that needs review is added first on purpose: the badges must still begin with safe,
    // so their order cannot come from the order of adding. Two safe items share one badge.
    cleanup->addCandidate(
        testing::candidate(path("a.bin"), {.bytes = 4096, .safety = SafetyLevel::reviewRequired}), nullptr,
        home);
    cleanup->addCandidate(testing::candidate(path("b.bin"), {.bytes = 4096, .safety = SafetyLevel::safe}),
                          nullptr, home);
    cleanup->addCandidate(
        testing::candidate(path("c.bin"), {.bytes = 4096, .safety = SafetyLevel::safe, .activelyUsed = true}),
        nullptr, home);
    // Skipped: not counted among the badges.
    cleanup->addCandidate(testing::candidate(path("d.bin"), {.bytes = 4096, .safety = SafetyLevel::highRisk}),
                          nullptr, home);
    show();
    auto& summary = review().summary();
    EXPECT_EQ(summary.items().value(), "3");
    EXPECT_TRUE(summary.items().accessibleName().contains("1 skipped"));
    // Three planned items of 4096 bytes make 12288. The skipped d.bin has the same size, so
    // counting it by mistake would show as 16384.
    EXPECT_EQ(summary.reclaimable().value(), DisplayFormat::bytes(3 * 4096));
    EXPECT_EQ(summary.badgeLevels(),
              (std::vector<SafetyLevel>{SafetyLevel::safe, SafetyLevel::reviewRequired}));
    ASSERT_NE(summary.activity(), nullptr);
    EXPECT_EQ(summary.activity()->text(), "1 recently active — quit related apps first");

    // c.bin was the only active item. With it gone the label is removed altogether instead of
    // saying 0.
    cleanup->removePath(path("c.bin"));
    EXPECT_EQ(review().summary().activity(), nullptr);
}

TEST_F(CleanupReviewViewTest, TheBarEnablesWhatTheReviewAllows) {
    struct State {
        bool planned;
        bool confirmed;
        bool confirmation;
        bool dryRun;
        bool move;
        QString moveTitle;
    };
    // Takes a snapshot of the bar, so it has to be called again after each change; an earlier
    // State does not follow the buttons.
    const auto state = [&] {
        auto& content = review();
        return State{cleanup->plan() && !cleanup->plan()->items.empty(),
                     cleanup->isConfirmed(),
                     content.confirmation().isEnabled(),
                     content.dryRunButton().isEnabled(),
                     content.moveButton().isEnabled(),
                     content.moveButton().text()};
    };
    // Every item skipped: nothing can be confirmed, rehearsed or moved, and the title says 0.
    cleanup->addCandidate(testing::candidate(path("a.bin"), {.safety = SafetyLevel::highRisk}), nullptr,
                          home);
    show();
    auto now = state();
    EXPECT_FALSE(now.confirmation || now.dryRun || now.move);
    EXPECT_EQ(now.moveTitle, "Move 0 Items to Trash");
    EXPECT_TRUE(review().summary().items().accessibleName().contains("1 skipped"));
    EXPECT_EQ(testing::CleanupScreenFixture::texts(review().list()),
              (QStringList{"Will be skipped", "a.bin"}));

    add({"b.bin"});
    now = state();
    // One planned item is enough for the box and for Dry Run, which moves nothing. Move also needs
    // the box ticked.
    EXPECT_TRUE(now.confirmation && now.dryRun);
    EXPECT_FALSE(now.move);
    // The wording follows the planned items alone: b.bin makes it singular, although the skipped
    // a.bin is under review too.
    EXPECT_EQ(review().confirmation().text(), "I reviewed this item and want to move it to the Trash.");

    review().confirmation().click();
    EXPECT_TRUE(cleanup->isConfirmed());
    EXPECT_TRUE(state().move);

    // Any change of the review withdraws the confirmation.
    add({"c.bin"});
    EXPECT_FALSE(review().confirmation().isChecked());
    EXPECT_FALSE(state().move);
}

TEST_F(CleanupReviewViewTest, TheHighRiskToggleMovesTheItemIntoThePlanAndKeepsTheBoxTicked) {
    add({"a.bin"});
    cleanup->addCandidate(testing::candidate(path("b.bin"), {.bytes = 50, .safety = SafetyLevel::highRisk}),
                          nullptr, home);
    show();
    // The box is ticked and a dry run finished before the toggle is touched, so that the checks at
    // the end can tell whether either is lost by it.
    review().confirmation().click();
    review().dryRunButton().click();
    ASSERT_TRUE(testing::eventually([&] { return cleanup->dryRunReport().has_value(); }));
    auto& list = review().list();
    ASSERT_EQ(testing::CleanupScreenFixture::texts(list),
              (QStringList{"Will be moved to the Trash", "a.bin", "Will be skipped", "b.bin"}));
    EXPECT_EQ(list.rows().index(3).data(CleanupRowModel::controlRole).toString(),
              "I understand this item is high risk and still want it moved to the Trash.");
    EXPECT_EQ(testing::accessibleBox(list, 3), (testing::AccessibleBox{true, false}));
    EXPECT_EQ(testing::accessibleBox(list, 1), testing::AccessibleBox{}) << "a planned item has no box";

    testing::CleanupScreenFixture::clickControl(list, 3);
    // The item's ID is its path. Its section held nothing else, so the heading of the skipped
    // items goes with it and b.bin joins the plan below the larger a.bin.
    EXPECT_EQ(cleanup->confirmedHighRiskIDs(), std::set<std::string>{path("b.bin")});
    EXPECT_EQ(testing::CleanupScreenFixture::texts(list),
              (QStringList{"Will be moved to the Trash", "a.bin", "b.bin"}));
    // Adding an item unticks this box, but agreeing to a high-risk item already under review does
    // not. The dry-run sentence stays as well, while the button now counts 2.
    EXPECT_TRUE(review().confirmation().isChecked());
    EXPECT_FALSE(review().dryRun().isHidden());
    EXPECT_EQ(review().moveButton().text(), "Move 2 Items to Trash");
}

// Skipped items of the same name are told apart by their paths, drawn under their names and read out.
TEST_F(CleanupReviewViewTest, SkippedItemsShowTheirPathsUnderTheirNames) {
    const std::vector<std::string> places{path(".cache/notely"), path(".config/notely")};
    for (const auto& place : places) {
        // The fixture takes paths relative to its root, so the root and the slash after it are cut
        // off: a root of /tmp/x turns /tmp/x/home/.cache/notely into home/.cache/notely, and a
        // file named data goes inside.
        fixture.file(place.substr(fixture.root().string().size() + 1) + "/data", 100);
        cleanup->addCandidate(testing::candidate(place, {.safety = SafetyLevel::highRisk}), nullptr, home);
    }
    show();
    auto& list = review().list();
    ASSERT_EQ(testing::CleanupScreenFixture::texts(list),
              (QStringList{"Will be skipped", "notely", "notely"}));
    QStringList sentences;
    // Starts at 1 because row 0 is the heading.
    for (int row = 1; row <= 2; ++row)
        sentences << list.rows().index(row).data(Qt::AccessibleTextRole).toString();
    for (const auto& place : places)
        EXPECT_EQ(sentences.filter(QString::fromStdString("notely, " + place + ", ")).size(), 1)
            << sentences.join("\n").toStdString();
}

TEST_F(CleanupReviewViewTest, TheRemoveButtonTakesTheItemOutOfTheReview) {
    add({"a.bin", "b.bin"});
    show();
    auto& list = review().list();
    EXPECT_EQ(list.rows().index(1).data(CleanupRowModel::controlRole).toString(), "Remove a.bin from review");
    EXPECT_EQ(list.rows().index(1).data(CleanupRowModel::identifierRole).toString(), "plannedItem.a.bin");
    // Row 0 is the heading, so a.bin is row 1. After it goes b.bin moves up to that same row,
    // which is why the keyboard part below uses index 1 again.
    testing::CleanupScreenFixture::clickControl(list, 1);
    EXPECT_FALSE(cleanup->containsPath(path("a.bin")));
    EXPECT_EQ(testing::CleanupScreenFixture::texts(list),
              (QStringList{"Will be moved to the Trash", "b.bin"}));

    // From the keyboard: Space on the row.
    list.setFocus();
    list.setCurrentIndex(list.rows().index(1));
    QTest::keyClick(&list, Qt::Key_Space);
    EXPECT_TRUE(cleanup->requests().empty());
    // Removing the last item replaces the review with the empty state, so list must not be used
    // from here on.
    EXPECT_EQ(view->shown(), Shown::empty);
}

TEST_F(CleanupReviewViewTest, AnItemRemovedAboveTheKeyboardsRowLeavesThatRowCurrent) {
    add({"a.bin", "b.bin", "c.bin"});
    show();
    auto& list = review().list();
    // A model reset would drop the current index and the keyboard's place with it. Counting resets
    // shows that the row was taken out singly, not that the place was found again after a rebuild.
    QSignalSpy resets(&list.rows(), &QAbstractItemModel::modelReset);
    list.setCurrentIndex(list.rows().index(3));
    ASSERT_EQ(list.currentIndex().data().toString(), "c.bin");
    testing::CleanupScreenFixture::clickControl(list, 1);
    ASSERT_EQ(testing::CleanupScreenFixture::texts(list).size(), 3);
    // c.bin went from row 3 to row 2 when a.bin left, and the current index went along with it.
    EXPECT_EQ(list.currentIndex().data().toString(), "c.bin");
    EXPECT_EQ(resets.count(), 0);
}

TEST_F(CleanupReviewViewTest, TheDryRunSentenceCountsEverySkip) {
    add({"a.bin", "b.bin"});
    // The plan's own skip.
    cleanup->addCandidate(testing::candidate(path("c.bin"), {.safety = SafetyLevel::highRisk}), nullptr,
                          home);
    // A skip of the run itself: gone once the plan is made, as the run begins.
    journal->failOperation = [&](const CleanupOperation&) {
        fs::remove(path("b.bin"));
        return false;
    };
    show();
    review().dryRunButton().click();
    ASSERT_TRUE(testing::eventually([&] { return !review().dryRun().isHidden(); }));
    // Sizes come from the candidates, not from the 100-byte files: add() gives a.bin 1000 and
    // b.bin 999. Only a.bin is left to move, and the 2 skips are c.bin from the plan and b.bin
    // from the run.
    EXPECT_EQ(review().dryRun().text(), "Nothing was moved. If you confirm now, 1 item (" +
                                            DisplayFormat::bytes(1000) +
                                            ") would be moved to the Trash and 2 would be skipped.");
    EXPECT_TRUE(fs::exists(path("a.bin")));
}

TEST_F(CleanupReviewViewTest, TheRecoveryNoticeStaysWhileTheControllerHoldsTheReport) {
    add({"a.bin"});
    show();
    EXPECT_TRUE(review().recovery().isHidden());
    // A count of 0 leaves its sentence out.
    const struct {
        std::size_t notMoved;
        std::size_t unsure;
        QString said;
    } cases[] = {
        {2, 1,
         "2 items were not moved. 1 item may have been moved — check the Trash. Details are in History."},
        {1, 0, "1 item was not moved. Details are in History."},
        {0, 3, "3 items may have been moved — check the Trash. Details are in History."},
        {0, 0, "Details are in History."},
    };
    for (const auto& c : cases) {
        JournalRecoveryReport recovery;
        recovery.interruptedOperations = 1;
        // Only the number of entries reaches the sentence, so default-made entries will do.
        recovery.notMoved.resize(c.notMoved);
        recovery.needsVerification.resize(c.unsure);
        cleanup->setRecovery(recovery);
        // Holds for the last case too, where both counts are 0 and the report carries nothing but
        // the interrupted operation.
        EXPECT_FALSE(review().recovery().isHidden());
        EXPECT_EQ(review().recovery().text(), c.said);
    }
}

// A put-back cut off speaks of a put-back, and counts the items found in neither place; beside a
// cleanup cut off, the cleanup is named.
TEST_F(CleanupReviewViewTest, TheRecoveryNoticeOfAPutBackCutOffSpeaksOfAPutBack) {
    add({"a.bin"});
    show();
    JournalRecoveryReport recovery;
    // One item is known to be back and two are unconfirmed. The sentence counts just the 2, as the
    // first needs no checking.
    recovery.putBack.resize(1);
    recovery.putBackUnconfirmed.resize(2);
    cleanup->setRecovery(recovery);
    EXPECT_EQ(review().recovery().title(), "A previous put back was interrupted");
    EXPECT_EQ(review().recovery().text(),
              "2 items are neither in the Trash nor at their original locations — "
              "check both. Details are in History.");

    // The put-back counts stay in the report, so the changed title comes from the interrupted
    // operation alone.
    recovery.interruptedOperations = 1;
    cleanup->setRecovery(recovery);
    EXPECT_EQ(review().recovery().title(), "A previous cleanup was interrupted");
}

TEST_F(CleanupReviewViewTest, ProgressShowsWhileARunIsUnderWay) {
    add({"a.bin"});
    show();
    EXPECT_TRUE(review().progress().isHidden());
    review().confirmation().click();
    review().moveButton().click();
    // Checked straight after the click, before the event loop turns again, so the run cannot yet
    // have been replaced by its result. The wait at the end also lets it finish before the fixture
    // is torn down.
    ASSERT_TRUE(cleanup->isExecuting());
    EXPECT_FALSE(review().progress().isHidden());
    EXPECT_FALSE(review().dryRunButton().isEnabled());
    EXPECT_FALSE(review().moveButton().isEnabled());
    ASSERT_TRUE(testing::eventually([&] { return view->shown() == Shown::result; }));
}

TEST_F(CleanupReviewViewTest, EverySymbolTheCleanupScreensNameIsDrawn) {
    // A null QIcon paints nothing and reports no error, so a name without a drawing would just
    // leave a gap on the screen. The streamed name tells which one it is.
    for (const auto* name : {"minus.circle", "hand.raised.fill", "arrow.turn.down.right", "waveform.path.ecg",
                             "exclamationmark.arrow.triangle.2.circlepath", "arrow.uturn.backward",
                             "clock.fill", "eye.circle.fill", "checklist", "eye", "trash", "xmark.octagon",
                             "checkmark.circle", "arrow.uturn.backward.circle", "questionmark.circle",
                             "xmark.circle.fill", "clock.arrow.circlepath", "exclamationmark.triangle"})
        EXPECT_FALSE(SystemSymbol::icon(name).isNull()) << name;
}

} // namespace
} // namespace sorvik
