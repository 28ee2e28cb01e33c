/*
 * Drives a storage map widget with synthetic mouse, key, context menu and leave events, and checks
 * what it selects, opens, announces and paints. The fixtures list a small made-up tree, hand it to
 * surroundings that record the actions called, and show a view of 800 by 500 pixels over their
 * context. An input goes to the view, the view calls the actions, and the tests read the outcome
 * from the explorer's focus and selection, from the recorded calls and from the placed tiles.
 * Scores, labels and captions are checked through static functions and tables of cases. The last
 * tests compare grabbed pictures or watch paint events while a spinner turns, so they depend on
 * the event loop running between a change and its check.
 */
#include "MapSurroundings.hpp"
#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Explorer/MapHoverCard.hpp"
#include "Sorvik/Explorer/MapLayout.hpp"
#include "Sorvik/Explorer/MapTileAccessible.hpp"
#include "Sorvik/Explorer/StorageMapView.hpp"
#include "SorvikCleanup/tests/CleanupTestSupport.hpp"
#include "SorvikTestSupport/IcuDefaults.hpp"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPalette>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <thread>

namespace sorvik {
namespace {

using namespace testing;

// In the trees below b.bin is the one file with this rule, so a highlight of caches separates it
// from c.bin, which has the same size.
const auto cache = ruled(2, FileCategory::caches, SafetyLevel::safe);
const auto document = ruled(7, FileCategory::documents, SafetyLevel::reviewRequired);

// Docs takes the left half of the map, b.bin and c.bin share the right half, one above the other.
std::shared_ptr<ScanTree> threeTiles() {
    // Docs sums to 80,000 of 160,000 bytes, which is half the map, and each .bin file to a
    // quarter. The three folders without files have no size and get no tile, so the map has three
    // tiles.
    auto tree = listedTree({
        {"Docs/one.txt", 40'000, document},
        {"Docs/two.txt", 40'000, document},
        {"b.bin", 40'000, cache},
        {"c.bin", 40'000, document},
        {"Empty/"},
        {.path = "Locked/", .listed = false},
        {.path = "Unexamined/", .listed = false},
    });
    // Locked and Unexamined are as empty as Empty is. The states set here are what makes their
    // notices differ.
    tree->finishDirectory(nodeAt(*tree, "Locked"), ScanState::inaccessible);
    tree->finishDirectory(nodeAt(*tree, "Unexamined"), ScanState::partial);
    return tree;
}

// 125 files of one size: the five without a tile of their own make the largest tile.
std::shared_ptr<ScanTree> crowded() {
    // The names run from f1000.bin to f1124.bin. The five left over add up to 5,000 bytes against
    // 1,000 for a single file, which puts their shared tile first.
    std::vector<ListedItem> items;
    for (int i = 0; i < 125; ++i)
        items.push_back({"f" + std::to_string(1000 + i) + ".bin", 1000});
    return listedTree(std::move(items));
}

// The order of the members matters: view is built from map.context(), so map has to be declared
// before it and is destroyed after it.
struct StorageMapTest : ::testing::Test {
    IcuDefaults icu{"en_US", "UTC"};
    MapSurroundings map;
    StorageMapView view;

    // Motion is reduced by default, so a change of folder is complete when the call returns and a
    // test can read the new tiles without waiting.
    explicit StorageMapTest(std::shared_ptr<ScanTree> tree = threeTiles(), bool reduceMotion = true)
        : map(std::move(tree)), view(map.context(), reduceMotion) {
        view.resize(800, 500);
        view.show();
        view.activateWindow();
        // Checks of the keyboard focus need an active window. EXPECT is used because a fatal
        // assertion returns from its function, which a constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
        // Drops whatever was recorded during the setup, so that a test can compare the whole list
        // with its own actions.
        map.calls().clear();
    }

    // Gives a reference into the view's own list. Use it before the folder changes, since the
    // tiles are replaced then.
    const PlacedTile& placed(std::string_view name) {
        for (const auto& tile : view.placedTiles())
            if (tile.tile->name == name)
                return tile;
        // GoogleTest turns the exception into a failure of the running test, so callers need no
        // check of their own.
        throw std::invalid_argument("no tile " + std::string(name));
    }
    QPoint centre(std::string_view name) { return placed(name).rect.center().toPoint(); }
    // The text the recorder writes for a selection of this node. A cleared selection is recorded
    // as "selectNode()", with nothing between the brackets.
    std::string selected(NodeID id) { return "selectNode(" + RecordingAppActions::text(id) + ")"; }

    // Whether the map took the key.
    bool press(int key, Qt::KeyboardModifiers modifiers = {}) {
        // A key event starts out accepted, so false from isAccepted() means that the view ignored
        // it. It is sent straight to the view and handled before sendEvent returns, whichever
        // widget has the focus.
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(&view, &event);
        return event.isAccepted();
    }
};

struct CrowdedMapTest : StorageMapTest {
    CrowdedMapTest() : StorageMapTest(crowded()) {}
};

struct AnimatedMapTest : StorageMapTest {
    AnimatedMapTest() : StorageMapTest(threeTiles(), false) {}
};

TEST_F(StorageMapTest, AClickSelectsAndADoubleClickEntersAFolder) {
    QTest::mouseClick(&view, Qt::LeftButton, {}, centre("Docs"));
    // The whole list is compared, so a second call for one click would fail as well.
    EXPECT_EQ(map.calls(), std::vector{selected(map.node("Docs"))});
    EXPECT_TRUE(view.hasFocus());
    EXPECT_TRUE(view.flags(*placed("Docs").tile).isSelected);

    map.calls().clear();
    // The simulated double-click includes a plain press and release, which may select Docs first.
    // What counts is that entering the folder ends with an empty selection, so the last call is
    // the one checked.
    QTest::mouseDClick(&view, Qt::LeftButton, {}, centre("Docs"));
    EXPECT_EQ(map.explorer().focusID(), map.node("Docs"));
    EXPECT_EQ(map.calls().back(), "selectNode()");
    EXPECT_FALSE(map.explorer().selectedID());
    std::vector<std::string> names;
    for (const auto& tile : view.placedTiles())
        names.push_back(tile.tile->name);
    // Both files have one size, and which of them is placed first is not the point here.
    std::ranges::sort(names);
    EXPECT_EQ(names, (std::vector<std::string>{"one.txt", "two.txt"}));
}

TEST_F(StorageMapTest, OpeningAFileSelectsItAndShowsTheInspector) {
    QTest::mouseDClick(&view, Qt::LeftButton, {}, centre("b.bin"));
    const auto id = map.node("b.bin");
    EXPECT_EQ(map.calls().back(), "setShowInspector(true)");
    EXPECT_EQ(map.explorer().selectedID(), id);
    // The focus stays at the root because a file cannot be entered.
    EXPECT_EQ(map.explorer().focusID(), NodeID::root);
}

TEST(StorageMapOpenable, OnlyFoldersAndPackagesThatHoldSomethingOpen) {
    // The tiles are built by hand, without a tree or a widget. Opening needs a folder or package,
    // at least one item and no removed flag. The file with one item shows that a count is not
    // enough, and the small items tile with a node of its own shows that having a node is not
    // enough either.
    struct Case {
        const char* name;
        MapTile tile;
        bool openable;
    };
    const auto node = MapTile::Identity::of(NodeID(3));
    const Case cases[] = {
        {"folder", {.identity = node, .kind = NodeKind::directory, .itemCount = 2}, true},
        {"package", {.identity = node, .kind = NodeKind::package, .itemCount = 1}, true},
        {"empty folder", {.identity = node, .kind = NodeKind::directory, .itemCount = 0}, false},
        {"removed folder",
         {.identity = node, .kind = NodeKind::directory, .flags = NodeFlags::removed, .itemCount = 2},
         false},
        {"file", {.identity = node, .kind = NodeKind::file, .itemCount = 1}, false},
        {"small items", {.identity = node, .kind = NodeKind::smallItems, .itemCount = 4}, false},
        {"aggregate",
         {.identity = MapTile::Identity::others(), .kind = NodeKind::smallItems, .itemCount = 9},
         false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StorageMapView::isOpenable(c.tile), c.openable) << c.name;
}

TEST_F(StorageMapTest, AFolderWithoutTilesShowsWhyItIsEmpty) {
    // At the root there are tiles, so no notice exists yet.
    EXPECT_EQ(view.emptyNotice(), nullptr);
    struct Case {
        const char* folder;
        QString message;
    };
    const Case cases[] = {
        {"Empty", "This folder contains no measurable items."},
        {"Locked", "Sorvik could not read this folder. See Diagnostics for details."},
        {"Unexamined", "Sorvik could not read all of this folder. See Diagnostics for details."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        // These folders have no tile to double-click, so the focus is moved through the context.
        map.context().focus(map.node(c.folder));
        // Fatal, because the pointer is followed just below.
        ASSERT_NE(view.emptyNotice(), nullptr);
        // Collects the text of each label in the notice and looks for the two expected ones, so
        // further labels or another order do not fail the test.
        std::vector<QString> texts;
        for (const auto* label : view.emptyNotice()->findChildren<QLabel*>())
            texts.push_back(label->text());
        EXPECT_NE(std::ranges::find(texts, "Empty Folder"), texts.end());
        EXPECT_NE(std::ranges::find(texts, c.message), texts.end());
        map.context().goUp();
        // Back at the root the notice has to go, which also gives the next case a clean start.
        EXPECT_EQ(view.emptyNotice(), nullptr);
    }
}

// The score is the distance along the arrow plus twice the distance across it, and the lowest
// score wins. From (100, 100) to (90, 105) with Left that is 10 + 2 × 5 = 20. A point has to lie
// more than one unit ahead: 99 is refused, while 98.9 at 40 across scores 1.1 + 80 = 81.1.
TEST(StorageMapNavigation, ScoresNeighboursAlongTheArrowAtHalfTheCostOfAcross) {
    struct Case {
        Qt::Key key;
        QPointF to;
        std::optional<double> score;
    };
    const QPointF from(100, 100);
    const Case cases[] = {
        {Qt::Key_Left, {90, 100}, 10},
        {Qt::Key_Left, {90, 105}, 20},
        {Qt::Key_Left, {99, 100}, std::nullopt},
        {Qt::Key_Left, {98.9, 140}, 81.1},
        {Qt::Key_Right, {110, 97}, 16},
        {Qt::Key_Right, {101, 90}, std::nullopt},
        {Qt::Key_Up, {103, 90}, 16},
        {Qt::Key_Up, {100, 99.5}, std::nullopt},
        {Qt::Key_Down, {95, 130}, 40},
        {Qt::Key_Down, {100, 70}, std::nullopt},
    };
    for (const auto& c : cases) {
        // Names the case by one number made of its target: (90, 105) shows as 90105.
        SCOPED_TRACE(c.to.x() * 1000 + c.to.y());
        const auto score = StorageMapView::navigationScore(c.key, from, c.to);
        ASSERT_EQ(score.has_value(), c.score.has_value());
        // Both are empty for a refused point, and an empty optional must not be read.
        if (score) {
            EXPECT_NEAR(*score, *c.score, 1e-9);
        }
    }
}

TEST_F(StorageMapTest, ArrowKeysMoveToTheNearestTileInTheirDirection) {
    // The navigation layout decides which of the two equal files comes first.
    const auto layout = MapLayout::place(view.tiles(), MapLayout::navigationBounds);
    // Fatal, because the entries 1 and 2 are read next. Entry 0 is Docs, the largest tile.
    ASSERT_EQ(layout.size(), 3u);
    const auto upper = *layout[1].tile->identity.node;
    const auto lower = *layout[2].tile->identity.node;
    // The Down step below relies on this order. If the layout placed the two files otherwise, the
    // test stops here and not at a puzzling later line.
    ASSERT_LT(layout[1].rect.center().y(), layout[2].rect.center().y());

    // Nothing selected: the first arrow selects the largest tile, whatever its direction.
    EXPECT_TRUE(press(Qt::Key_Up));
    EXPECT_EQ(map.explorer().selectedID(), map.node("Docs"));
    // Both files lie as far to the right: the one placed first wins.
    EXPECT_TRUE(press(Qt::Key_Right));
    EXPECT_EQ(map.explorer().selectedID(), upper);
    // The centre of Docs is lower than that of the upper file too, but far to the side. In a
    // layout of 800 by 500 it would score about 125 + 2 × 400 = 925, against 250 for the file
    // straight below.
    EXPECT_TRUE(press(Qt::Key_Down));
    EXPECT_EQ(map.explorer().selectedID(), lower);
    // At the right edge the key is taken and nothing changes.
    map.calls().clear();
    EXPECT_TRUE(press(Qt::Key_Right));
    EXPECT_EQ(map.explorer().selectedID(), lower);
    // The selection is not even set again to the same node, since that would have been recorded.
    EXPECT_TRUE(map.calls().empty());
    EXPECT_TRUE(press(Qt::Key_Left));
    EXPECT_EQ(map.explorer().selectedID(), map.node("Docs"));
}

TEST_F(StorageMapTest, ReturnOpensTheSelectionAndEscapeGoesBack) {
    // Nothing selected: Return passes on.
    EXPECT_FALSE(press(Qt::Key_Return));
    // Escape at the scan root changes nothing, and is still taken.
    EXPECT_TRUE(press(Qt::Key_Escape));
    EXPECT_EQ(map.explorer().focusID(), NodeID::root);

    map.context().actions.selectNode(map.node("Docs"));
    EXPECT_TRUE(press(Qt::Key_Return));
    EXPECT_EQ(map.explorer().focusID(), map.node("Docs"));
    EXPECT_TRUE(press(Qt::Key_Escape));
    EXPECT_EQ(map.explorer().focusID(), NodeID::root);
    // Going up selects the folder that was left, which is what lets Enter open it again in the
    // next step.
    EXPECT_EQ(map.explorer().selectedID(), map.node("Docs"));

    EXPECT_TRUE(press(Qt::Key_Enter));
    EXPECT_EQ(map.explorer().focusID(), map.node("Docs"));
    // With Alt held, Up leaves the folder and does not move the selection.
    EXPECT_TRUE(press(Qt::Key_Up, Qt::AltModifier));
    EXPECT_EQ(map.explorer().focusID(), NodeID::root);

    // A selection that has no tile, as after a search, passes Return on.
    map.context().actions.selectNode(map.node("Docs/one.txt"));
    EXPECT_FALSE(press(Qt::Key_Return));
}

TEST_F(CrowdedMapTest, TheAggregateTileTakesFocusButNoSelection) {
    // 120 files have a tile of their own, and one more tile stands for the other five.
    ASSERT_EQ(view.tiles().size(), 121u);
    const auto& others = view.placedTiles().front();
    ASSERT_TRUE(others.tile->isAggregate());
    const auto at = others.rect.center().toPoint();
    // Takes the focus away first, so that the check after the click shows that the click gave it
    // back.
    view.clearFocus();

    QTest::mouseClick(&view, Qt::LeftButton, {}, at);
    EXPECT_TRUE(view.hasFocus());
    QTest::mouseDClick(&view, Qt::LeftButton, {}, at);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, view.mapToGlobal(at));
    QCoreApplication::sendEvent(&view, &menu);
    EXPECT_EQ(view.contextMenu(), nullptr);
    // The first arrow lands on the aggregate: nothing is selected.
    EXPECT_TRUE(press(Qt::Key_Down));
    // One check for the click, the double-click, the menu request and the arrow together: none of
    // them may call an action.
    EXPECT_TRUE(map.calls().empty());
    EXPECT_FALSE(map.explorer().selectedID());
    EXPECT_FALSE(view.flags(*others.tile).isSelected);
}

TEST_F(StorageMapTest, ASecondaryClickOpensTheNodesMenu) {
    const auto at = centre("b.bin");
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view.mapToGlobal(at));
    QCoreApplication::sendEvent(&view, &event);
    ASSERT_NE(view.contextMenu(), nullptr);
    EXPECT_EQ(view.contextMenu()->nodeID(), map.node("b.bin"));
    // Opening the menu leaves the selection as it was. The menu gets its node from the position of
    // the event.
    EXPECT_TRUE(map.calls().empty());
    // Closes the popup so that it does not stay open beyond the test.
    view.contextMenu()->close();
}

TEST_F(StorageMapTest, HoveringShowsTheCardOfTheTileUnderThePointer) {
    EXPECT_FALSE(view.hoverCard().isVisible());
    QTest::mouseMove(&view, centre("Docs"));
    ASSERT_TRUE(view.hovered());
    EXPECT_EQ(view.hovered()->node, map.node("Docs"));
    EXPECT_TRUE(view.hoverCard().isVisible());
    EXPECT_EQ(view.hoverCard().name().text(), "Docs");
    EXPECT_TRUE(view.flags(*placed("Docs").tile).isHovered);
    // Over the bottom edge, clear of the map's sides.
    EXPECT_EQ(view.hoverCard().geometry().bottom(), view.height() - MapHoverCard::margin - 1);

    // The pointer does not really leave the widget, so the event that would tell the view is sent
    // by hand.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&view, &leave);
    EXPECT_FALSE(view.hovered());
    EXPECT_FALSE(view.hoverCard().isVisible());
}

TEST(MapHoverCard, TheCaptionSaysWhatTheTileMostlyHolds) {
    struct Case {
        FileCategory category;
        FileCategory display;
        std::int64_t count;
        QString caption;
    };
    // A tile whose own category equals the displayed one is named plainly. When the two differ,
    // here unknown against caches, the caption starts with "Mostly". The counts cover the singular
    // and the grouping of thousands.
    const Case cases[] = {
        {FileCategory::documents, FileCategory::documents, 1, "Documents \u00B7 1 item"},
        {FileCategory::unknown, FileCategory::caches, 2'500, "Mostly Caches \u00B7 2,500 items"},
    };
    // The comma in "2,500" comes from the US English locale set here.
    const IcuDefaults icu("en_US", "UTC");
    for (const auto& c : cases) {
        const MapTile tile{.category = c.category, .displayCategory = c.display, .itemCount = c.count};
        EXPECT_EQ(MapHoverCard::caption(tile), c.caption);
    }
}

TEST_F(StorageMapTest, HighlightsAndTheReviewMarkFollowTheirControllers) {
    const auto& b = *placed("b.bin").tile;
    const auto& c = *placed("c.bin").tile;
    // With no family highlighted, a tile counts as emphasised. A highlight takes that away from
    // the tiles outside it.
    EXPECT_TRUE(view.flags(c).isEmphasised);
    map.explorer().setHighlightedFamilies({FileCategory::caches});
    EXPECT_TRUE(view.flags(b).isEmphasised);
    EXPECT_FALSE(view.flags(c).isEmphasised);

    EXPECT_FALSE(view.flags(c).isInReview);
    // The candidate is given by its path under the listed root. The mark has to reach the tile of
    // that file and leave its neighbour alone.
    map.model().cleanup().addCandidate(testing::candidate(std::string(listedRoot) + "/c.bin"), &map.tree(),
                                       std::string(listedRoot));
    EXPECT_TRUE(view.flags(c).isInReview);
    EXPECT_FALSE(view.flags(b).isInReview);
}

// A frame reads nothing of the scan's tree: drawn while a scan's thread holds the tree, as one that
// inserts listings does, it does not wait for the tree, and it still shows the review's marks.
TEST_F(StorageMapTest, AFrameIsDrawnWithoutWaitingForTheTree) {
    // Added before the thread takes the tree, because this call is handed the tree as well.
    map.model().cleanup().addCandidate(testing::candidate(std::string(listedRoot) + "/c.bin"), &map.tree(),
                                       std::string(listedRoot));
    // The three flags carry the handshake: held tells the test that the thread has the tree, drawn
    // tells the thread that the frame is done, and gaveUp records that it never heard so.
    std::atomic<bool> held = false;
    std::atomic<bool> drawn = false;
    std::atomic<bool> gaveUp = false;
    std::thread scan([&] {
        map.tree().read([&](const ScanTreeReader&) {
            held = true;
            held.notify_all();
            // If painting waited for the tree, it and the thread would wait for each other for
            // good. The limit of ten seconds ends that and turns the hang into a failed check.
            const QDeadlineTimer patience(10'000);
            while (!drawn && !patience.hasExpired())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            gaveUp = !drawn;
            return 0;
        });
    });
    // Blocks until held is no longer false, so the frame cannot start before the tree is held.
    held.wait(false);
    // repaint() paints before it returns. update() would merely ask for a later frame, and drawn
    // would be set too early.
    view.repaint();
    drawn = true;
    // The join comes before gaveUp is read and before the locals captured by reference go out of
    // scope.
    scan.join();
    EXPECT_FALSE(gaveUp) << "the frame waited for the tree";
    EXPECT_TRUE(view.flags(*placed("c.bin").tile).isInReview);
}

TEST(StorageMapAccessibility, ATileIsLabelledByNameSizeCategorySafetyAndUnfinishedState) {
    const IcuDefaults icu("en_US", "UTC");
    struct Case {
        MapTile tile;
        QString label;
    };
    // The parts are joined by commas, and a state is added for an unfinished tile such as the one
    // still scanning. Sizes use decimal units: 1000 is 1 KB. The single byte \xe9 is not valid
    // UTF-8 and becomes one replacement character.
    const Case cases[] = {
        {{.name = "Thesis.docx",
          .size = 2'000'000,
          .category = FileCategory::documents,
          .safety = SafetyLevel::safe},
         "Thesis.docx, 2 MB, Documents, Safe to remove"},
        {{.name = "Cache",
          .size = 0,
          .category = FileCategory::caches,
          .safety = SafetyLevel::highRisk,
          .state = ScanState::scanning},
         "Cache, 0 bytes, Caches, High risk, Scanning"},
        {{.name = std::string("caf\xe9"),
          .size = 1000,
          .category = FileCategory::documents,
          .safety = SafetyLevel::safe},
         "caf\uFFFD, 1 KB, Documents, Safe to remove"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StorageMapView::accessibilityLabel(c.tile).toStdString(), c.label.toStdString());
    EXPECT_EQ(StorageMapView::accessibilityIdentifier(cases[0].tile), "mapTile.Thesis.docx");
}

TEST_F(StorageMapTest, EachTileIsAnElementThatSelectsAndOpens) {
    auto* mapElement = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(mapElement, nullptr);
    EXPECT_EQ(mapElement->text(QAccessible::Name), "Storage map of ann");
    EXPECT_EQ(view.objectName(), "storageMap");
    ASSERT_EQ(mapElement->childCount(), 3);

    // Keyed by identifier, so the rest of the test does not depend on the order in which the
    // layout places the tiles.
    std::map<QString, QAccessibleInterface*> tiles;
    for (int i = 0; i < mapElement->childCount(); ++i) {
        auto* tile = mapElement->child(i);
        EXPECT_EQ(tile->role(), QAccessible::Button);
        EXPECT_EQ(tile->parent(), mapElement);
        // child() and indexOfChild() have to agree, since assistive tools use both to find their
        // way.
        EXPECT_EQ(mapElement->indexOfChild(tile), i);
        // The cast is unchecked: it relies on each child of the map being a MapTileAccessible.
        tiles[static_cast<MapTileAccessible*>(tile)->identifier()] = tile;
    }
    auto* docs = tiles.at("mapTile.Docs");
    auto* file = tiles.at("mapTile.b.bin");
    EXPECT_EQ(docs->text(QAccessible::Name), StorageMapView::accessibilityLabel(*placed("Docs").tile));
    EXPECT_EQ(docs->text(QAccessible::Description), "Double-click or press Return to open");
    // A file has nothing to enter, so it carries no hint about opening.
    EXPECT_EQ(file->text(QAccessible::Description), "");
    EXPECT_FALSE(file->state().selected);

    auto* actions = file->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->actionNames(), (QStringList{QAccessibleActionInterface::pressAction(), "Open"}));
    // The press action does what a click does: it selects the tile, and the map then reports it as
    // the child with the focus.
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(file->state().selected);
    EXPECT_EQ(mapElement->focusChild(), file);

    // The last use of docs and file. Entering the folder discards the elements that they and the
    // entries of tiles point to.
    docs->actionInterface()->doAction("Open");
    EXPECT_EQ(map.explorer().focusID(), map.node("Docs"));
    EXPECT_EQ(mapElement->text(QAccessible::Name), "Storage map of Docs");
    // The elements of the folder left behind are gone with its tiles.
    EXPECT_EQ(mapElement->childCount(), 2);
}

TEST_F(AnimatedMapTest, EnteringAFolderFadesTheOldTilesOut) {
    QTest::mouseDClick(&view, Qt::LeftButton, {}, centre("Docs"));
    // Checked before the event loop runs again, while the fade has just begun.
    EXPECT_TRUE(view.isTransitioning());
    // Five seconds is the upper limit. The wait runs the event loop and ends as soon as the fade
    // does.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view.isTransitioning(); }, 5000));
}

TEST_F(StorageMapTest, WithReducedMotionANewFolderReplacesTheTilesAtOnce) {
    QTest::mouseDClick(&view, Qt::LeftButton, {}, centre("Docs"));
    // Without this check the test would also pass if the double-click had done nothing.
    EXPECT_EQ(map.explorer().focusID(), map.node("Docs"));
    EXPECT_FALSE(view.isTransitioning());
}

// A map whose tile Docs shows a spinner: a folder in it is read again, as while a scan runs.
struct SpinningMapTest : ::testing::Test {
    IcuDefaults icu{"en_US", "UTC"};
    // Sub sits inside Docs, so its unfinished state shows on the tile of Docs at the root. There
    // is no view member here, because the tests need views with different motion settings.
    MapSurroundings map{listedTree({
        {"Docs/one.txt", 40'000, document},
        {"Docs/Sub/two.txt", 40'000, document},
        {"b.bin", 40'000, cache},
        {"c.bin", 40'000, document},
    })};

    SpinningMapTest() {
        // Turns the finished folder back into one being read. The refresh after it brings the
        // change to the explorer, before any view is made.
        EXPECT_TRUE(map.model().scan().tree()->reopenDirectory(map.node("Docs/Sub")));
        map.model().refreshExplorerAndInspector();
    }

    // A map of 800 by 500, shown.
    std::unique_ptr<StorageMapView> shown(bool reduceMotion) {
        // Views made here share one context, so a selection, highlight or review mark set on map
        // reaches all that are alive. Palette and size belong to the single view.
        auto view = std::make_unique<StorageMapView>(map.context(), reduceMotion);
        view->resize(800, 500);
        view->show();
        // Painting needs an exposed window. An active one is not required, so a second view may be
        // shown beside the first.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return view;
    }

    static const PlacedTile& placed(const StorageMapView& view, std::string_view name) {
        const auto found = std::ranges::find_if(
            view.placedTiles(), [&](const PlacedTile& placed) { return placed.tile->name == name; });
        if (found == view.placedTiles().end())
            throw std::invalid_argument("no tile " + std::string(name));
        return *found;
    }
};

// Collects the regions the widget it watches is asked to paint.
class PaintedRegions : public QObject {
public:
    std::vector<QRegion> regions;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        // Returning false lets the event go on to the widget, which still paints as usual.
        return false;
    }
};

// The largest difference of one colour channel between two pictures of one size.
int largestDifference(const QImage& one, const QImage& other) {
    // Takes the worst single channel of a pixel and not the sum: 2 off in red and 2 off in green
    // gives 2. The second picture is read at the coordinates of the first, so the sizes have to
    // match.
    int largest = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x) {
            const QRgb a = one.pixel(x, y);
            const QRgb b = other.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
        }
    return largest;
}

// A turn of the spinner repaints the square of the spinner alone: the rest of the map is the kept
// still picture, not painted again sixty times a second while a scan runs.
TEST_F(SpinningMapTest, ATurnOfTheSpinnerRepaintsItsSquareAlone) {
    // Motion stays on, because a still map would not turn its spinner.
    const auto view = shown(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isSpinning(); }, 5000));
    const auto& docs = placed(*view, "Docs");
    // A TileView of the same tile gives the spinner's area relative to the tile. It is moved to
    // the tile's place and rounded outwards to whole pixels, so a left edge at 10.4 becomes 10 and
    // a partly covered pixel still counts as spinner.
    const QRegion spinner = TileView(*docs.tile, docs.inner, docs.rect.size(), {})
                                .spinnerArea()
                                .translated(docs.rect.topLeft())
                                .toAlignedRect();
    PaintedRegions painted;
    view->installEventFilter(&painted);
    // The first frames, of the window being shown, are past once one paints the spinner alone: what
    // was still asked of the whole map would have been painted with it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !painted.regions.empty() && painted.regions.back().subtracted(spinner).isEmpty(); },
        5000));
    // Forgets the full frames from the time of showing, which would fail the check below.
    painted.regions.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return painted.regions.size() >= 5; }, 5000));
    // Stops the recording, so that the list does not grow any more while it is checked.
    view->removeEventFilter(&painted);
    for (const auto& region : painted.regions)
        EXPECT_EQ(region.subtracted(spinner), QRegion()) << "a frame painted beyond the spinner";
}

// The kept still picture follows every change of the tiles' looks; with the map kept still, its
// picture after each change is the one a new map paints.
TEST_F(SpinningMapTest, TheKeptPictureFollowsEveryChange) {
    // A still map, because a spinner turned between two grabs would make the pictures differ for a
    // reason of its own.
    const auto view = shown(true);
    const auto dark = [] {
        QPalette palette;
        palette.setColor(QPalette::Window, QColor(30, 30, 32));
        palette.setColor(QPalette::WindowText, Qt::white);
        return palette;
    }();
    // The changes pile up: each one is applied on top of those before it, in this order.
    const std::vector<std::pair<std::string, std::function<void()>>> changes{
        {"selection", [&] { map.explorer().setSelectedID(map.node("b.bin")); }},
        {"highlight", [&] { map.explorer().setHighlightedFamilies({FileCategory::caches}); }},
        {"review",
         [&] {
             map.model().cleanup().addCandidate(testing::candidate(std::string(listedRoot) + "/c.bin"),
                                                &map.tree(), std::string(listedRoot));
         }},
        {"appearance", [&] { view->setPalette(dark); }},
        {"size", [&] { view->resize(700, 500); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        const auto before = view->grab().toImage();
        change();
        // Lets posted events be handled before the picture is taken.
        QCoreApplication::processEvents();
        const auto after = view->grab().toImage();
        // A change that altered nothing visible would make the comparison with the new map pass
        // without proving anything.
        EXPECT_NE(after, before);
        auto fresh = shown(true);
        // Selection, highlight and review reach the new view through the shared context. Palette
        // and size do not, so they are copied from the first view.
        fresh->setPalette(view->palette());
        fresh->resize(view->size());
        QCoreApplication::processEvents();
        const auto painted = fresh->grab().toImage();
        // Fatal, because the pixels are compared by the coordinates of one picture.
        ASSERT_EQ(painted.size(), after.size());
        // Kept pixels may differ from painted ones by a step of rounding.
        EXPECT_LE(largestDifference(painted, after), 2);
    }
}

// Those of the colours that a picture holds, in their order.
std::vector<QRgb> coloursIn(const QImage& picture, const std::vector<QRgb>& colours) {
    // In this format a scan line is an array of QRgb values, which the cast below relies on.
    const auto image = picture.convertToFormat(QImage::Format_ARGB32);
    const auto holds = [&](QRgb colour) {
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            // The match is exact. A blended pixel at an edge does not count, so a colour is found
            // where it is painted pure.
            if (std::find(line, line + image.width(), colour) != line + image.width())
                return true;
        }
        return false;
    };
    std::vector<QRgb> found;
    std::ranges::copy_if(colours, std::back_inserter(found), holds);
    return found;
}

// The kept picture is painted in the palette's group of the moment: the selected tile's border takes
// the accent of an active window, of an inactive one and of a disabled map, and back again.
TEST(StorageMapColourGroups, TheKeptPictureFollowsTheWindowsActivationAndTheEnabledState) {
    const IcuDefaults icu{"en_US", "UTC"};
    MapSurroundings map(threeTiles());
    // Three clearly different accents, so the colour found tells which palette group was used.
    const QRgb active = qRgb(255, 0, 128);
    const QRgb inactive = qRgb(0, 128, 255);
    const QRgb disabled = qRgb(128, 255, 0);
    // The map inside a window, as in the application: the window's activation reaches it from there.
    QWidget window;
    auto palette = window.palette();
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(active));
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(inactive));
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(disabled));
    window.setPalette(palette);
    window.resize(800, 500);
    // The view is declared after its parent and so is destroyed first. In the other order the
    // window would try to delete a child that lives on the stack.
    StorageMapView view(map.context(), true, &window);
    view.resize(window.size());
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The accent shows in the border of a selected tile, so one has to be selected.
    map.explorer().setSelectedID(map.node("Docs"));
    QWidget other;

    // Each step makes its change and returns the accent expected after it. The order matters,
    // since the later steps undo the earlier ones.
    const std::vector<std::pair<std::string, std::function<QRgb()>>> changes{
        {"active", [&] { return active; }},
        {"inactive",
         [&] {
             other.show();
             other.activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
             return inactive;
         }},
        {"active again",
         [&] {
             window.activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
             return active;
         }},
        {"disabled",
         [&] {
             window.setEnabled(false);
             return disabled;
         }},
        {"enabled again",
         [&] {
             window.setEnabled(true);
             return active;
         }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // The change is made here, once. Inside the wait below it would be repeated with each
        // attempt.
        const auto expected = std::vector{change()};
        std::vector<QRgb> found;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // The last result is kept in found for the failure message. Equality with a list
                // of one also fails when a second accent is still in the picture.
                return (found = coloursIn(view.grab().toImage(), {active, inactive, disabled})) == expected;
            },
            5000))
            << "accents painted: " << found.size() << (found.empty() ? "" : ", the first ")
            << (found.empty() ? QString() : QColor(found.front()).name()).toStdString();
    }
}

// "Reduce map animations" keeps the map still as the desktop's request does: its spinners stop, and a
// folder's tiles replace the last ones at once; unticked, the spinners turn again. A map made while
// it is ticked never turns them.
TEST_F(SpinningMapTest, TheSettingToReduceMapAnimationsKeepsTheMapStill) {
    auto& settings = map.model().settings();
    // Changes the setting through the model, the same path by which a view already shown has to
    // hear of it.
    const auto reduce = [&](bool on) {
        settings.update([on](UserSettings& changed) { changed.reduceVisualizationMotion = on; });
    };
    const auto view = shown(false);
    // The spinner has to turn first, or its stopping would show nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isSpinning(); }, 5000));
    EXPECT_FALSE(view->reducesMotion());

    reduce(true);
    EXPECT_TRUE(view->reducesMotion());
    // Checked without running the event loop in between: the setting has to act at once.
    EXPECT_FALSE(view->isSpinning());
    QTest::mouseDClick(view.get(), Qt::LeftButton, {}, placed(*view, "Docs").rect.center().toPoint());
    EXPECT_EQ(map.explorer().focusID(), map.node("Docs"));
    EXPECT_FALSE(view->isTransitioning());
    map.context().goUp();
    EXPECT_FALSE(view->isTransitioning());
    // The tile of Docs is on the map again and its folder is still unfinished, so it is the
    // setting that holds the spinner still.
    EXPECT_FALSE(view->isSpinning());

    reduce(false);
    EXPECT_TRUE(view->isSpinning());

    reduce(true);
    // This view asks for motion itself and is made while the setting is on. The temporary pointer
    // keeps it alive until the expression has been evaluated.
    EXPECT_FALSE(shown(false)->isSpinning());
}

} // namespace
} // namespace sorvik
