/*
 * Drives an ExplorerView over a small listed tree and checks its body, its header and the actions
 * it asks for. MapSurroundings supplies the model, the explorer state and a list in which each
 * request is kept as text. A test changes the state through the controls or directly, then reads
 * the view back through content(), body() and header(). Typing alone brings no results here: the
 * tests run the model's refresh themselves after it. The body and header can change with the
 * state, so they are fetched again after such a change.
 */
#include "MapSurroundings.hpp"
#include "ShownToolTip.hpp"
#include "Sorvik/Components/CountText.hpp"
#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Explorer/ExplorerView.hpp"
#include "Sorvik/Explorer/NodeTableView.hpp"
#include "Sorvik/Explorer/SearchResultsList.hpp"
#include "Sorvik/Explorer/StorageMapView.hpp"
#include "SorvikTestSupport/IcuDefaults.hpp"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

using namespace testing;

// Docs adds up to 50'000 and b.bin to 30'000. Pending is never listed, which keeps the root from
// being complete; the header test needs that for its "At least" figures.
std::shared_ptr<ScanTree> folders() {
    return listedTree({
        {"Docs/one.txt", 40'000},
        {"Docs/Deep/two.txt", 10'000},
        {"b.bin", 30'000},
        {.path = "Pending/", .listed = false},
    });
}

// The order of the members matters: the locale is set before anything formats a text, and the
// view, built from the map's context, is destroyed before the map.
struct ExplorerViewTest : ::testing::Test {
    IcuDefaults icu{"en_US", "UTC"};
    MapSurroundings map{folders()};
    ExplorerView view{map.context(), true};

    ExplorerViewTest() {
        // Gives the explorer its snapshot before the window appears, so each test starts on the
        // map of the root.
        map.model().refreshExplorerAndInspector();
        view.resize(900, 600);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        // Showing the view asks for a refresh too; dropping what was recorded so far lets tests
        // compare the whole list of calls.
        map.calls().clear();
    }

    // What the model does when the screen asks for a refresh.
    void refreshAsTheModel() { map.model().refreshExplorerAndInspector(); }
    // Types as a user would and refreshes once, after the last character. The field takes the
    // focus first, which the Escape test later expects to see given up.
    void type(const QString& text) {
        auto& field = view.header()->searchField().field();
        field.setFocus();
        QTest::keyClicks(&field, text);
        refreshAsTheModel();
    }
    // The names from left to right, with a star after a crumb that says it is the last: Docs/Deep
    // in focus gives "ann", "Docs", "Deep*".
    std::vector<std::string> crumbNames() {
        std::vector<std::string> names;
        for (const auto* crumb : view.header()->breadcrumbs())
            names.push_back(crumb->text().toStdString() + (crumb->isLast() ? "*" : ""));
        return names;
    }
};

TEST_F(ExplorerViewTest, ShowsTheMapOrTheTableUnderTheHeaderAsTheModeSays) {
    ASSERT_EQ(view.content(), ExplorerView::Content::map);
    ASSERT_NE(view.header(), nullptr);
    // The map is looked for among the body's descendants, while the table below is the body
    // itself.
    EXPECT_NE(view.body()->findChild<StorageMapView*>(), nullptr);
    map.explorer().setMode(ExplorerMode::list);
    EXPECT_EQ(view.content(), ExplorerView::Content::table);
    EXPECT_NE(dynamic_cast<NodeTableView*>(view.body()), nullptr);
    map.explorer().setMode(ExplorerMode::map);
    EXPECT_EQ(view.content(), ExplorerView::Content::map);
}

TEST_F(ExplorerViewTest, AsksForARefreshWhenShownAndWhenTheSearchChanges) {
    // A view already on screen has to be hidden first, or show() would change nothing.
    view.hide();
    view.show();
    EXPECT_EQ(map.calls(), std::vector<std::string>{"refreshExplorerAndInspector()"});
    map.explorer().setSearchText("do");
    // The list still holds the request from show(), so a size of two means that the new search
    // text added exactly one.
    EXPECT_EQ(map.calls().size(), 2u);
}

TEST_F(ExplorerViewTest, WithoutAScanItInvitesOneAndWhileTheFirstResultsAreAwaitedItWaits) {
    // Without a snapshot there is no header either, so only the body can be examined until a scan
    // has begun.
    map.explorer().reset();
    ASSERT_EQ(view.content(), ExplorerView::Content::empty);
    EXPECT_EQ(view.header(), nullptr);
    auto* empty = dynamic_cast<EmptyStateView*>(view.body());
    ASSERT_NE(empty, nullptr);
    ASSERT_NE(empty->actionButton(), nullptr);
    EXPECT_EQ(empty->actionButton()->text(), "Scan Home Folder");
    empty->actionButton()->click();
    EXPECT_EQ(map.calls().back(), "startScan(home)");

    // The spy exists before the scan begins, so that results arriving early are counted as well.
    QSignalSpy results(&map.model().scan(), &ScanController::resultsChanged);
    map.model().beginScan(
        ScanScope::make(ScanScopeKind::custom, map.fixture().path("disk"), "Disk", false, false, {}, 0));
    // A scan this small may deliver before this line is reached; the waiting content is checked
    // only while there is still nothing to show.
    if (map.model().scan().phase().isScanning() && !map.explorer().snapshot()) {
        EXPECT_EQ(view.content(), ExplorerView::Content::waiting);
    }
    // Goes on until the scan has stopped and results have been announced at least once; twenty
    // seconds without an announcement fail the test.
    while (map.model().scan().phase().isScanning() || results.isEmpty())
        ASSERT_TRUE(results.wait(20'000));
    EXPECT_EQ(view.content(), ExplorerView::Content::map);
}

TEST_F(ExplorerViewTest, TheHeaderShowsThePathTheSizeAndTheWayUp) {
    auto* header = view.header();
    EXPECT_EQ(crumbNames(), std::vector<std::string>{"ann*"});
    EXPECT_TRUE(view.findChildren<QWidget*>("breadcrumbChevron").isEmpty());
    EXPECT_FALSE(header->upButton().isEnabled());
    // At the root the shortcut must do nothing, just as the button for the same step is disabled.
    QTest::keyClick(&view, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(map.explorer().focusID(), NodeID::root);
    // With a folder never listed, the root is not read whole: its size and its count are lower bounds.
    const auto& root = map.explorer().snapshot()->focus;
    ASSERT_TRUE(root.scanState == ScanState::partial || root.scanState == ScanState::inaccessible);
    // The label's no-break spaces become plain ones, so that it can be compared with text written
    // with ordinary spaces.
    EXPECT_EQ(header->summary().text().replace(QChar::Nbsp, ' '),
              "At least " + DisplayFormat::bytes(root.size(SizeMode::allocated)) + " · At least " +
                  fileCountText(root.fileCount));

    map.context().focus(map.node("Docs/Deep"));
    EXPECT_EQ(crumbNames(), (std::vector<std::string>{"ann", "Docs", "Deep*"}));
    // Chevrons stand between crumbs only: three crumbs have two, and the single crumb above had
    // none.
    EXPECT_EQ(view.findChildren<QWidget*>("breadcrumbChevron").size(), 2);
    ASSERT_TRUE(header->upButton().isEnabled());
    header->upButton().click();
    EXPECT_EQ(map.explorer().focusID(), map.node("Docs"));
    // Going up selects the folder just left, so the user keeps their place: from Docs/Deep the
    // focus moves to Docs and Deep is selected.
    EXPECT_EQ(map.explorer().selectedID(), map.node("Docs/Deep"));

    // The last breadcrumb keeps the focus and clears the selection; another one focuses its folder.
    header->breadcrumbs().back()->click();
    EXPECT_EQ(map.explorer().focusID(), map.node("Docs"));
    EXPECT_FALSE(map.explorer().selectedID());
    header->breadcrumbs().front()->click();
    EXPECT_EQ(map.explorer().focusID(), NodeID::root);
}

TEST_F(ExplorerViewTest, AFolderStillBeingScannedShowsItsState) {
    map.context().focus(map.node("Pending"));
    auto* label = view.header()->scanStateLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QString::fromStdString(title(map.tree().node(map.node("Pending"))->scanState)));
    // Rules out that the label compared above merely names the complete state, for which no label
    // is shown, as Docs proves next.
    EXPECT_NE(map.tree().node(map.node("Pending"))->scanState, ScanState::complete);
    map.context().focus(map.node("Docs"));
    EXPECT_EQ(view.header()->scanStateLabel(), nullptr);
}

// From a wide window down to a narrow one, the header's line on the unreadable folder its folder
// holds keeps to two lines, as its figures beside it do: cut short at the end of the second where
// it needs more, the whole of it in its tooltip and its accessible name.
TEST(ExplorerHeaderStateLine, KeepsToTwoLinesWithTheWholeInItsTooltip) {
    IcuDefaults icu{"en_US", "UTC"};
    auto tree = listedTree({{"Readable/notes.txt", 10'000}, {.path = "Readable/Sealed/", .listed = false}});
    // Sealed lies two levels below the root on show, so the line speaks of a folder further down
    // and not of the focused one.
    tree->finishDirectory(nodeAt(*tree, "Readable/Sealed"), ScanState::inaccessible);
    MapSurroundings map{tree};
    map.model().refreshExplorerAndInspector();
    ExplorerView view{map.context(), true};
    view.show();
    ASSERT_NE(view.header(), nullptr);
    auto* line = view.header()->scanStateLabel();
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(line->text().startsWith("Holds an unreadable folder")) << line->text().toStdString();
    for (const int width : {1400, 800, 600, 520}) {
        SCOPED_TRACE(width);
        view.resize(width, 500);
        // Lets the pending layout run, so that the lines and heights read next belong to the new
        // width.
        QCoreApplication::processEvents();
        const auto lines = line->shownLines();
        EXPECT_LE(lines.size(), 2);
        // The label must be as tall as its width calls for, or its second line would be cut off.
        EXPECT_GE(line->height(), line->heightForWidth(line->width()));
        for (const auto& shown : lines)
            EXPECT_LT(line->fontMetrics().horizontalAdvance(shown), line->width()) << shown.toStdString();
        // Cut text has to end in an ellipsis (U+2026); uncut text, with its lines joined by
        // spaces, has to give back every word.
        if (line->isElided())
            EXPECT_TRUE(lines.back().endsWith(QChar(0x2026))) << lines.back().toStdString();
        else
            EXPECT_EQ(lines.join(' '), line->text());
        EXPECT_EQ(shownToolTip(line->toolTip()), line->text());
        EXPECT_EQ(line->accessibleName(), line->text());
    }
    // Whole with room, cut short at the narrowest.
    EXPECT_TRUE(line->isElided());
    // Widening again shows that the cut is worked out anew for each width and does not stick.
    view.resize(1400, 500);
    QCoreApplication::processEvents();
    EXPECT_FALSE(line->isElided());
}

TEST_F(ExplorerViewTest, SearchingShowsResultsAndEscapeOrTheClearButtonEndsIt) {
    // The name b.bin does contain the letter, so the empty result comes from the length of the
    // search and not from a lack of matches.
    type("b");
    ASSERT_EQ(view.content(), ExplorerView::Content::searchResults);
    auto* results = dynamic_cast<SearchResultsList*>(view.body());
    ASSERT_NE(results, nullptr);
    ASSERT_NE(results->noResults(), nullptr) << "one character finds nothing";
    auto& search = view.header()->searchField();
    // Asks whether the button would show within its field, whatever the state of the window around
    // it.
    EXPECT_TRUE(search.clearButton().isVisibleTo(&search));

    QTest::keyClick(&search.field(), Qt::Key_Escape);
    EXPECT_TRUE(map.explorer().searchText().isEmpty());
    EXPECT_FALSE(search.field().hasFocus());
    EXPECT_EQ(view.content(), ExplorerView::Content::map);
    EXPECT_FALSE(search.clearButton().isVisibleTo(&search));

    // The second way out, by mouse: the field's own text must be emptied along with the explorer's
    // search text.
    type("do");
    search.clearButton().click();
    EXPECT_TRUE(map.explorer().searchText().isEmpty());
    EXPECT_TRUE(search.field().text().isEmpty());
    EXPECT_EQ(view.content(), ExplorerView::Content::map);
}

TEST_F(ExplorerViewTest, PickingAResultEndsTheSearchAndRevealsTheNode) {
    type("two");
    auto* results = dynamic_cast<SearchResultsList*>(view.body());
    ASSERT_NE(results, nullptr);
    // Only Docs/Deep/two.txt has "two" in its name, so row 0 is certain to be that file.
    ASSERT_EQ(results->results().rowCount(), 1);
    EXPECT_EQ(results->noResults(), nullptr);
    // An item view receives its mouse events on the viewport, and visualRect() is in the
    // viewport's coordinates.
    QTest::mouseClick(results->list().viewport(), Qt::LeftButton, {},
                      results->list().visualRect(results->results().index(0)).center());
    EXPECT_TRUE(map.explorer().searchText().isEmpty());
    // The request is only recorded here, so what is checked is that the right node is asked for
    // once the search has ended.
    EXPECT_EQ(map.calls().back(),
              "revealInExplorer(" + RecordingAppActions::text(map.node("Docs/Deep/two.txt")) + ")");
    EXPECT_EQ(view.content(), ExplorerView::Content::map);
    // The list goes once control is back in the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A result's path that holds "&", a tag and quotes reads in its tooltip exactly as it is.
TEST_F(ExplorerViewTest, AResultsTooltipShowsItsPathExactly) {
    // A second set of surroundings beside the fixture's; type() works on the fixture's view, so
    // typing and refreshing are done by hand below.
    MapSurroundings odd{listedTree({{oddName.toStdString(), 5'000}, {ampersandName.toStdString(), 4'000}})};
    odd.model().refreshExplorerAndInspector();
    ExplorerView shown{odd.context(), true};
    shown.resize(900, 600);
    shown.show();
    auto& field = shown.header()->searchField().field();
    field.setFocus();
    QTest::keyClicks(&field, ".txt");
    odd.model().refreshExplorerAndInspector();
    auto* results = dynamic_cast<SearchResultsList*>(shown.body());
    ASSERT_NE(results, nullptr);
    QStringList tips;
    for (int row = 0; row < results->results().rowCount(); ++row)
        tips << shownToolTip(results->results().index(row).data(Qt::ToolTipRole).toString());
    // Sorting keeps the comparison independent of the order in which the results are listed.
    tips.sort();
    const auto root = QString::fromUtf8(listedRoot.data(), listedRoot.size()) + "/";
    EXPECT_EQ(tips, (QStringList{root + oddName, root + ampersandName}));
}

} // namespace
} // namespace sorvik
