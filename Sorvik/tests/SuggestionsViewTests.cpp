// The suggestions section over a live application model: its states in order of precedence, the
// summary, the groups in declaration order with their pinned headers, "Add All to Review", the
// review checkbox with its copy count and what screen readers learn of it, the details and their
// buttons, every control of a row from the keyboard, and the sort order.
#include "AccessibleRows.hpp"
#include "FuturesForTests.hpp"
#include "LiveModel.hpp"
#include "RecordingAppActions.hpp"
#include "Sorvik/Components/EmptyStateView.hpp"
#include "Sorvik/Components/ProgressMessageView.hpp"
#include "Sorvik/Review/SuggestionsView.hpp"
#include "Sorvik/Services/RecordingWorkspaceActions.hpp"
#include "SorvikCleanup/tests/CleanupTestSupport.hpp"
#include "SorvikTestSupport/IcuDefaults.hpp"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

using Target = SuggestionList::Target;
using Shown = SuggestionsView::Shown;

// A candidate in short form. The name is a plain pointer, so whoever builds one from a temporary
// string has to keep that string alive until the candidate is made.
struct Planted {
    const char* name;
    SuggestionGroup group;
    std::int64_t bytes;
    SafetyLevel safety = SafetyLevel::safe;
};

// Joins a live application model to a view that each test creates when its data is ready. Tests
// pass show() either the model, so that actions take effect, or the recorder, so that they are
// only noted down as text.
struct SuggestionsViewTest : ::testing::Test {
    IcuDefaults icu{"en_US", "UTC"};
    testing::LiveModel live{"SuggestionsView"};
    AppModel& model = live.model();
    testing::RecordingAppActions recording{model.explorer()};
    std::shared_ptr<RecordingWorkspaceActions> workspace = std::make_shared<RecordingWorkspaceActions>();
    // Declared last, so it is destroyed first, while the model, the recorder and the workspace it
    // was given still exist.
    std::unique_ptr<SuggestionsView> view;

    SuggestionsView& show(AppActions& actions) {
        view = std::make_unique<SuggestionsView>(SuggestionsView::Services{
            model.scan(), model.suggestions(), model.duplicates(), model.cleanup(), actions, workspace});
        // A fixed size, because the clicks below go to drawn rectangles and the scrolling test
        // needs a list taller than its viewport.
        view->resize(1000, 700);
        view->show();
        // Lets the pending show and layout events run, so that rows have their geometry before a
        // test asks for it.
        QCoreApplication::processEvents();
        return *view;
    }

    std::string path(const std::string& name) { return live.fixture().path("disk/" + name); }

    // Fields are read out, changed and used to build a new candidate, first for the classification
    // and then for the candidate itself. The evidence count sets how many lines the details have
    // to offer, and the node decides whether the explorer can be offered.
    CleanupCandidate make(const Planted& planted, std::optional<NodeID> node = std::nullopt,
                          std::size_t evidence = 0, std::optional<std::string> duplicateGroup = {}) {
        auto fields = testing::candidate(path(planted.name), {.bytes = planted.bytes,
                                                              .safety = planted.safety,
                                                              .duplicateGroup = duplicateGroup})
                          .fields();
        fields.group = planted.group;
        fields.nodeID = node;
        auto verdict = fields.classification.fields();
        for (std::size_t line = 0; line < evidence; ++line)
            verdict.evidence.push_back(
                {.kind = Evidence::Kind::heuristic, .summary = "Line " + std::to_string(line)});
        fields.classification = ClassificationResult(verdict);
        return CleanupCandidate(fields);
    }

    // Scans the fixture's disk and waits for the suggestions the scan's end starts computing, which
    // would otherwise hold the screen in its wait while planted candidates are looked at.
    void scanDisk() {
        live.scanDisk();
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return !model.suggestions().isComputing(); }, testing::patience));
    }

    // Goes in through the duplicate list, which takes candidates of any group and replaces the
    // earlier ones, so each call sets the whole planted content.
    void plant(const std::vector<Planted>& planted) {
        std::vector<CleanupCandidate> candidates;
        for (const auto& item : planted)
            candidates.push_back(make(item));
        model.suggestions().setDuplicateCandidates(std::move(candidates));
        QCoreApplication::processEvents();
    }

    // Headers and candidates come back in one list, in the order of the rows, since both carry an
    // identifier.
    QStringList shownNames() const {
        QStringList names;
        const auto& rows = view->list().rows();
        for (int row = 0; row < rows.rowCount(); ++row)
            names << rows.index(row).data(SuggestionRowModel::identifierRole).toString();
        return names;
    }

    // Row numbers shift when groups, the sort order or the candidates change, so tests look a row
    // up again after such a change.
    int rowNamed(const QString& name) const {
        const auto& rows = view->list().rows();
        for (int row = 0; row < rows.rowCount(); ++row)
            if (rows.index(row).data().toString() == name)
                return row;
        // Marks the test as failed but goes on, so the caller receives -1 and not a valid row.
        ADD_FAILURE() << "no row " << name.toStdString();
        return -1;
    }

    // Clicks the target of the row as drawn in the list.
    void click(int row, Target target) {
        auto& list = view->list();
        // Only what is within the viewport can be clicked, so the row is brought into view before
        // its rectangle is read.
        list.scrollTo(list.rows().index(row));
        const auto rect = list.targetRect(row, target);
        // An empty rectangle means that the row does not draw this control. Clicking its centre
        // would hit something else, so the helper stops here.
        ASSERT_FALSE(rect.isEmpty()) << "row " << row << " does not show the target";
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
        // Lets queued updates from the click reach the rows before the test looks at them.
        QCoreApplication::processEvents();
    }
};

TEST_F(SuggestionsViewTest, StatesFollowTheScanAndTheComputationInOrderOfPrecedence) {
    auto& shown = show(recording);
    ASSERT_EQ(shown.shown(), Shown::noSession);
    auto* empty = dynamic_cast<EmptyStateView*>(shown.state());
    ASSERT_NE(empty, nullptr);
    ASSERT_NE(empty->actionButton(), nullptr);
    EXPECT_EQ(empty->actionButton()->text(), "Scan Home Folder");
    // The recorder notes the request without starting a scan, so the screen is still without a
    // session when scanDisk() runs below.
    empty->actionButton()->click();
    EXPECT_EQ(recording.calls, (std::vector<std::string>{"startScan(home)"}));

    // A scan under way wins over suggestions of an earlier scan.
    scanDisk();
    plant({{"old.bin", SuggestionGroup::safeCleanup, 100}});
    ASSERT_EQ(shown.shown(), Shown::list);
    // Connected before the scan starts, so that its results cannot arrive unnoticed.
    QSignalSpy results(&model.scan(), &ScanController::resultsChanged);
    model.performScan(
        ScanScope::make(ScanScopeKind::custom, live.fixture().path("disk"), "Disk", false, false, {}, 0));
    ASSERT_TRUE(model.scan().phase().isScanning());
    EXPECT_EQ(shown.shown(), Shown::waiting);
    EXPECT_EQ(dynamic_cast<ProgressMessageView*>(shown.state())->message(),
              "Suggestions appear when the scan finishes…");
    // Waits for both conditions, the end of the scanning phase and the arrival of results, since
    // the one does not imply the other here. Each wait is bounded, so a stuck scan fails the test
    // instead of hanging it.
    while (model.scan().phase().isScanning() || results.isEmpty())
        ASSERT_TRUE(results.wait(20'000));
    // Starts a run whose future the test holds, so the waiting state can be checked before the run
    // ends. The message now speaks of analysis, although the view is in the same waiting state as
    // during the scan.
    const auto rebuild = model.suggestions().rebuild(model.scan().tree(), model.settings().settings());
    EXPECT_EQ(shown.shown(), Shown::waiting);
    EXPECT_EQ(dynamic_cast<ProgressMessageView*>(shown.state())->message(), "Analyzing results…");
    testing::waitFor(rebuild);
    // The small disk has nothing to suggest.
    ASSERT_EQ(shown.shown(), Shown::empty);
    EXPECT_EQ(shown.state()->objectName(), "noSuggestions");
    // The computed list is still empty; duplicate candidates alone are enough to bring the list
    // back and drop the state widget.
    plant({{"cache.bin", SuggestionGroup::safeCleanup, 100}});
    EXPECT_EQ(shown.shown(), Shown::list);
    EXPECT_EQ(shown.state(), nullptr);
    EXPECT_TRUE(shown.list().isVisible());
}

struct SuggestionsListTest : SuggestionsViewTest {
    // The list shows only once there is a session, so each test of this fixture begins with a
    // finished scan.
    void SetUp() override { scanDisk(); }
};

TEST_F(SuggestionsListTest, VisibleGroupsShowInDeclarationOrderAndTheSummaryCountsEveryGroup) {
    // Planted out of order on purpose: the groups have to be sorted by declaration, and the items
    // within a group by size, 500 before 100.
    plant({{"unknown.bin", SuggestionGroup::unknownItems, 700},
           {"safe-small.bin", SuggestionGroup::safeCleanup, 100},
           {"review.bin", SuggestionGroup::reviewRecommended, 300},
           {"safe-large.bin", SuggestionGroup::safeCleanup, 500}});
    auto& shown = show(model);
    ASSERT_EQ(shown.shown(), Shown::list);
    EXPECT_EQ(shownNames(), (QStringList{"groupHeader.safeCleanup", "candidateRow.safe-large.bin",
                                         "candidateRow.safe-small.bin", "groupHeader.reviewRecommended",
                                         "candidateRow.review.bin", "groupHeader.unknownItems",
                                         "candidateRow.unknown.bin"}));
    const auto& header = std::get<SuggestionRow::Header>(shown.list().rows().row(0).value);
    EXPECT_EQ(header.count, 2);
    // The header sums its own group only: 500 + 100 bytes in two candidates.
    EXPECT_EQ(header.bytes, 600);
    // "Add All to Review" heads the safe group only.
    EXPECT_FALSE(shown.list().targetRect(0, Target::addAll).isEmpty());
    EXPECT_TRUE(shown.list().targetRect(3, Target::addAll).isEmpty());

    // Kept as text, to be compared after the groups are hidden: the summary must not follow the
    // filter.
    const auto summary = shown.summary().reclaimable().value();
    model.suggestions().setVisibleGroups({SuggestionGroup::unknownItems});
    EXPECT_EQ(shownNames(), (QStringList{"groupHeader.unknownItems", "candidateRow.unknown.bin"}));
    model.suggestions().setVisibleGroups({});
    // Hiding every group leaves an empty list and not the state that says there is nothing to
    // suggest, since candidates still exist.
    EXPECT_EQ(shown.shown(), Shown::list);
    EXPECT_EQ(shown.list().rows().rowCount(), 0);
    EXPECT_EQ(shown.summary().reclaimable().value(), summary);
    EXPECT_TRUE(shown.summary().isVisible());

    // A group whose candidates fall away loses its header; the others keep their order.
    model.suggestions().setVisibleGroups(
        {SuggestionGroup::safeCleanup, SuggestionGroup::reviewRecommended, SuggestionGroup::unknownItems});
    model.suggestions().removePaths({path("review.bin")});
    EXPECT_EQ(shownNames(), (QStringList{"groupHeader.safeCleanup", "candidateRow.safe-large.bin",
                                         "candidateRow.safe-small.bin", "groupHeader.unknownItems",
                                         "candidateRow.unknown.bin"}));
}

TEST_F(SuggestionsListTest, AddAllTakesTheSafeGroupOnceAndOpenReviewGoesToTheReview) {
    plant({{"a.bin", SuggestionGroup::safeCleanup, 300},
           {"b.bin", SuggestionGroup::safeCleanup, 200},
           {"c.bin", SuggestionGroup::reviewRecommended, 100}});
    auto& shown = show(model);
    EXPECT_FALSE(shown.summary().openReview().isEnabled());
    // One of the two safe items is in the review before the button is used, so adding all has just
    // one left to add.
    click(rowNamed("b.bin"), Target::checkbox);
    ASSERT_EQ(model.cleanup().requests().size(), 1u);
    click(0, Target::addAll);
    EXPECT_EQ(model.cleanup().requests().size(), 2u);
    // A second press finds nothing new: items already in the review are not added twice.
    click(0, Target::addAll);
    EXPECT_EQ(model.cleanup().requests().size(), 2u);
    EXPECT_EQ(shown.summary().inReview().value(), "2");
    ASSERT_TRUE(shown.summary().openReview().isEnabled());
    shown.summary().openReview().click();
    EXPECT_EQ(model.section(), AppSection::review);
}

TEST_F(SuggestionsListTest, AddAllIsOneChangeOfTheReviewWithOnePlan) {
    plant({{"a.bin", SuggestionGroup::safeCleanup, 300},
           {"b.bin", SuggestionGroup::safeCleanup, 200},
           {"c.bin", SuggestionGroup::safeCleanup, 100},
           {"d.bin", SuggestionGroup::reviewRecommended, 100}});
    show(model);
    // The spies watch the controller rather than the view. Adding the three items one by one would
    // signal three times and plan three times.
    QSignalSpy requests(&model.cleanup(), &CleanupController::requestsChanged);
    QSignalSpy plans(&model.cleanup(), &CleanupController::planChanged);
    click(0, Target::addAll);
    ASSERT_EQ(model.cleanup().requests().size(), 3u);
    EXPECT_EQ(requests.count(), 1);
    EXPECT_EQ(plans.count(), 1);
    // An item may end up planned or skipped depending on the plan's own checks, so only the sum of
    // both is fixed.
    EXPECT_EQ(model.cleanup().plan()->items.size() + model.cleanup().plan()->skipped.size(), 3u);
    EXPECT_EQ(model.banners().current()->message, "Added 3 items to the cleanup review.");
    // None of these items belongs to a duplicate group, so no request may claim a number of
    // copies.
    for (const auto& request : model.cleanup().requests())
        EXPECT_FALSE(request.duplicateCopyCount());
}

TEST_F(SuggestionsListTest, TheCheckboxFollowsTheReviewPassesTheCopyCountAndIgnoresProtectedItems) {
    DuplicateGroup group;
    group.id = "group-1";
    group.fileSize = 100;
    // Each copy gets an identifier of its own, so that all three count as distinct storage. Copies
    // sharing one would lower the count checked below.
    std::uint64_t file = 0;
    for (const auto* name : {"one.bin", "two.bin", "three.bin"}) {
        DuplicateCopy copy;
        copy.url = path(name);
        copy.logicalBytes = copy.allocatedBytes = 100;
        copy.fileIdentifier = ++file;
        group.copies.push_back(copy);
    }
    model.duplicates().setGroups({group});
    // The candidate is tied to the group by its id alone; the count has to be looked up in the
    // duplicates controller.
    model.suggestions().setDuplicateCandidates(
        {make({"two.bin", SuggestionGroup::duplicates, 100}, std::nullopt, 0, "group-1"),
         make({"locked.bin", SuggestionGroup::safeCleanup, 100, SafetyLevel::protected_})});
    auto& shown = show(model);
    const int copy = rowNamed("two.bin");
    click(copy, Target::checkbox);
    ASSERT_EQ(model.cleanup().requests().size(), 1u);
    ASSERT_EQ(group.distinctStorageCount(), 3);
    EXPECT_EQ(model.cleanup().requests()[0].duplicateCopyCount(), 3);
    const auto toggle = shown.list().rows().index(copy);
    // The label names what the next activation will do, so it turns from adding to removing once
    // the item is in the review.
    EXPECT_EQ(toggle.data(SuggestionRowModel::controlRole).toString(), "Remove two.bin from review");
    EXPECT_EQ(toggle.data(SuggestionRowModel::controlIdentifierRole).toString(), "reviewToggle.two.bin");
    EXPECT_TRUE(std::get<SuggestionRow::Candidate>(shown.list().rows().row(copy).value).inReview);
    click(copy, Target::checkbox);
    EXPECT_TRUE(model.cleanup().requests().empty());
    EXPECT_EQ(shown.list().rows().index(copy).data(SuggestionRowModel::controlRole).toString(),
              "Add two.bin to review");

    // The box is drawn, or click() would report a failure, but a protected item must not get into
    // the review through it.
    click(rowNamed("locked.bin"), Target::checkbox);
    EXPECT_TRUE(model.cleanup().requests().empty());

    // A group the duplicates no longer hold gives no copy count.
    model.duplicates().setGroups({});
    // The candidate still carries the id "group-1". The lookup finds no such group, and the item
    // is added without a count instead of being refused.
    click(rowNamed("two.bin"), Target::checkbox);
    ASSERT_EQ(model.cleanup().requests().size(), 1u);
    EXPECT_EQ(model.cleanup().requests()[0].duplicateCopyCount(), std::nullopt);
}

TEST_F(SuggestionsListTest, ARowOpensItsDetailsSelectsItsNodeAndOffersTheExplorerOnlyWithANode) {
    // Only the first candidate has a node, and they have eight and six evidence lines.
    model.suggestions().setDuplicateCandidates(
        {make({"with-node.bin", SuggestionGroup::safeCleanup, 200}, NodeID{3}, 8),
         make({"loose.bin", SuggestionGroup::safeCleanup, 100}, std::nullopt, 6)});
    auto& shown = show(recording);
    auto& rows = shown.list().rows();
    const int withNode = rowNamed("with-node.bin");
    const int loose = rowNamed("loose.bin");
    // Measured before the details open, as the height to compare with.
    const int closed = shown.list().visualRect(rows.index(withNode)).height();
    click(withNode, Target::row);
    EXPECT_TRUE(rows.isExpanded(withNode));
    EXPECT_EQ(recording.calls, (std::vector<std::string>{"selectNode(#3)"}));
    // Eight evidence lines show as six: as tall as a row with six.
    click(loose, Target::row);
    // The loose row has no node, so opening it adds no selectNode call to the one recorded above.
    EXPECT_EQ(recording.calls.size(), 1u);
    QCoreApplication::processEvents();
    EXPECT_GT(shown.list().visualRect(rows.index(withNode)).height(), closed);
    EXPECT_EQ(shown.list().visualRect(rows.index(withNode)).height(),
              shown.list().visualRect(rows.index(loose)).height());
    // Without a node there is nothing the explorer could go to, so the button is not drawn at all,
    // even with the details open.
    EXPECT_TRUE(shown.list().targetRect(loose, Target::showInExplorer).isEmpty());

    // Revealing goes to the workspace service, while showing in the explorer goes through the
    // application's actions; the two are recorded in different places.
    click(withNode, Target::reveal);
    ASSERT_EQ(workspace->revealed().size(), 1u);
    click(withNode, Target::showInExplorer);
    EXPECT_EQ(recording.calls.back(), "revealInExplorer(#3)");
    click(withNode, Target::row);
    EXPECT_FALSE(rows.isExpanded(withNode));
}

TEST_F(SuggestionsListTest, EachRowTellsScreenReadersWhetherItsBoxIsTicked) {
    using testing::AccessibleBox;
    model.suggestions().setDuplicateCandidates(
        {make({"loose.bin", SuggestionGroup::safeCleanup, 100}),
         make({"locked.bin", SuggestionGroup::safeCleanup, 100, SafetyLevel::protected_})});
    auto& list = show(model).list();
    const int loose = rowNamed("loose.bin");
    EXPECT_EQ(testing::accessibleBox(list, loose), (AccessibleBox{true, false}));
    // A protected item's box is shown but cannot be ticked; a header has none.
    EXPECT_EQ(testing::accessibleBox(list, rowNamed("locked.bin")), (AccessibleBox{false, false}));
    // A default-constructed AccessibleBox stands for a row without a box, unlike the protected
    // row, whose box exists but is disabled.
    EXPECT_EQ(testing::accessibleBox(list, list.rows().headerOf(loose)), (AccessibleBox{}));

    // With the row itself current and no control chosen, Space works the checkbox.
    list.setCurrentIndex(list.rows().index(loose));
    QTest::keyClick(&list, Qt::Key_Space);
    ASSERT_EQ(model.cleanup().requests().size(), 1u);
    EXPECT_EQ(testing::accessibleBox(list, rowNamed("loose.bin")), (AccessibleBox{true, true}));
    // Removed behind the view's back: the tick follows the review's state and not the last key
    // pressed.
    model.cleanup().removePath(path("loose.bin"));
    EXPECT_EQ(testing::accessibleBox(list, rowNamed("loose.bin")), (AccessibleBox{true, false}));
}

// → and ← step through the controls a row shows, and Space or Return works the one chosen, which the
// keyboard's frame surrounds.
TEST_F(SuggestionsListTest, TheKeyboardReachesEveryControlOfARow) {
    model.suggestions().setDuplicateCandidates(
        {make({"with-node.bin", SuggestionGroup::safeCleanup, 200}, NodeID{3}, 2)});
    auto& list = show(recording).list();
    // The list must really hold the keyboard focus, which needs an active window, or the frame
    // checks below would have nothing to measure.
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    list.setFocus(Qt::TabFocusReason);
    const int row = rowNamed("with-node.bin");
    list.setCurrentIndex(list.rows().index(row));
    // With no control chosen, Return opens the details. This has to come first, because the detail
    // buttons can be reached only while they are drawn.
    QTest::keyClick(&list, Qt::Key_Return);
    ASSERT_TRUE(list.rows().isExpanded(row));

    const auto press = [&](Qt::Key key) {
        QTest::keyClick(&list, key);
        QCoreApplication::processEvents();
    };
    press(Qt::Key_Right);
    EXPECT_EQ(list.chosenControl(), Target::checkbox);
    // The focus frame has to coincide with the control that the next key will work.
    EXPECT_EQ(list.focusRect(), list.targetRect(row, Target::checkbox));
    press(Qt::Key_Right);
    ASSERT_EQ(list.chosenControl(), Target::reveal);
    EXPECT_EQ(list.focusRect(), list.targetRect(row, Target::reveal));
    press(Qt::Key_Space);
    EXPECT_EQ(workspace->revealed().size(), 1u);
    press(Qt::Key_Right);
    ASSERT_EQ(list.chosenControl(), Target::showInExplorer);
    press(Qt::Key_Return);
    EXPECT_EQ(recording.calls.back(), "revealInExplorer(#3)");
    // The last control is as far as → goes; ← goes back to the box, then to the row itself.
    press(Qt::Key_Right);
    EXPECT_EQ(list.chosenControl(), Target::showInExplorer);
    // Two steps back pass over the reveal button and land on the checkbox.
    press(Qt::Key_Left);
    press(Qt::Key_Left);
    ASSERT_EQ(list.chosenControl(), Target::checkbox);
    press(Qt::Key_Space);
    // The actions are the recorder's, so the request is noted but the review itself does not
    // change.
    EXPECT_EQ(recording.calls.back(), "addToReview()");
    press(Qt::Key_Left);
    EXPECT_EQ(list.chosenControl(), Target::none);
    press(Qt::Key_Return);
    EXPECT_FALSE(list.rows().isExpanded(row));

    // The header's button, and a new row starts from the row itself.
    press(Qt::Key_Up);
    // One row up from the first candidate is its group's header. The control chosen on the earlier
    // row does not carry over.
    ASSERT_EQ(list.currentIndex().row(), list.rows().headerOf(row));
    EXPECT_EQ(list.chosenControl(), Target::none);
    press(Qt::Key_Right);
    ASSERT_EQ(list.chosenControl(), Target::addAll);
    press(Qt::Key_Return);
    // The argument is the number of items handed over; this group has one.
    EXPECT_EQ(recording.calls.back(), "addAllToReview(1)");
}

TEST_F(SuggestionsListTest, TheSortOrderReordersTheRowsOfEachGroup) {
    // A fixed starting moment plus whole days of 86,400 seconds, so the dates do not depend on
    // when the test runs.
    const auto day = [](int days) { return Date::fromUnixSeconds(1'700'000'000.0 + days * 86'400.0); };
    auto recent = make({"recent-large.bin", SuggestionGroup::safeCleanup, 900});
    auto old = make({"old-small.bin", SuggestionGroup::safeCleanup, 100});
    auto recentFields = recent.fields();
    recentFields.modifiedAt = day(10);
    auto oldFields = old.fields();
    oldFields.modifiedAt = day(1);
    // Handed in with the smaller item first, so that the size order seen below cannot come from
    // the insertion order.
    model.suggestions().setDuplicateCandidates({CleanupCandidate(oldFields), CleanupCandidate(recentFields)});
    auto& shown = show(model);
    EXPECT_EQ(shownNames().mid(1),
              (QStringList{"candidateRow.recent-large.bin", "candidateRow.old-small.bin"}));
    // Ticks one item and opens the other, so that after sorting it shows whether each state moved
    // with its candidate or stayed at its row number.
    click(rowNamed("old-small.bin"), Target::checkbox);
    click(rowNamed("recent-large.bin"), Target::row);
    model.suggestions().setSortOrder(SuggestionSortOrder::modified);
    EXPECT_EQ(shownNames().mid(1),
              (QStringList{"candidateRow.old-small.bin", "candidateRow.recent-large.bin"}));
    // The header's figures, the review's ticks and open details stay as they were.
    const auto& rows = shown.list().rows();
    const auto& header = std::get<SuggestionRow::Header>(rows.row(0).value);
    EXPECT_EQ(header.count, 2);
    EXPECT_EQ(header.bytes, 1000);
    EXPECT_TRUE(std::get<SuggestionRow::Candidate>(rows.row(1).value).inReview);
    EXPECT_FALSE(std::get<SuggestionRow::Candidate>(rows.row(2).value).inReview);
    // Reordering swaps the rows: the ticked item is now row 1 and the opened one row 2.
    EXPECT_FALSE(rows.isExpanded(1));
    EXPECT_TRUE(rows.isExpanded(2));
}

TEST_F(SuggestionsListTest, TheHeaderOfTheGroupUnderTheTopStaysPinnedAndKeepsItsButton) {
    std::vector<Planted> planted;
    std::vector<std::string> names;
    // The names are completed in a loop of their own before any pointer to them is taken. Growing
    // the vector moves its strings, which could leave earlier c_str() pointers dangling.
    for (int index = 0; index < 40; ++index)
        names.push_back("cache-" + std::to_string(index) + ".bin");
    for (int index = 0; index < 40; ++index)
        planted.push_back(
            {names[static_cast<std::size_t>(index)].c_str(), SuggestionGroup::safeCleanup, 1000 - index});
    // A second group, whose single item has to stay out of the review at the end.
    planted.push_back({"review.bin", SuggestionGroup::reviewRecommended, 10});
    plant(planted);
    auto& shown = show(model);
    auto& list = shown.list();
    // At the top the header is in its normal place, so nothing needs pinning.
    EXPECT_EQ(list.pinnedHeader(), std::nullopt);
    // Scrolls the tenth candidate's row to the top, which moves the header at row 0 out of view.
    list.verticalScrollBar()->setValue(list.visualRect(list.rows().index(10)).top());
    QCoreApplication::processEvents();
    ASSERT_EQ(list.pinnedHeader(), 0);
    EXPECT_EQ(list.pinnedRect().top(), 0);
    // The target of a pinned header is reported where it is drawn now, inside the pinned strip.
    // The click is sent directly, since click() would first scroll back to the header.
    const auto button = list.targetRect(0, Target::addAll);
    ASSERT_TRUE(list.pinnedRect().contains(button));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, button.center());
    // All 40 safe items are added, including those scrolled out of view, but not the one from the
    // review group.
    EXPECT_EQ(model.cleanup().requests().size(), 40u);
}

} // namespace
} // namespace sorvik
