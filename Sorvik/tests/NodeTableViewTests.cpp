/*
 * Drives the table view with synthetic clicks, keys and menu events, and measures the columns and
 * pixels it ends up with. MapSurroundings supplies a scan tree, the explorer state and a record of
 * the actions the view reports; the explorer is refreshed from the tree before a view is made. The
 * interaction tests show a view, clear the record, act on a row found by its node, then compare
 * the recorded calls and the explorer's focus and selection. The later tests resize or repaint the
 * view to check which columns give way and whether text stays readable.
 */
#include "MapSurroundings.hpp"
#include "PixelContrast.hpp"
#include "ReadableNameWidth.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Explorer/NodeTableView.hpp"
#include "SorvikTestSupport/IcuDefaults.hpp"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

using namespace testing;

const auto cache = ruled(2, FileCategory::caches, SafetyLevel::safe);

// Docs gets its 40'000 from the one file in it, which puts it ahead of b.bin and c.bin. A path
// ending in a slash is a folder, so Empty is one without children and comes last.
std::shared_ptr<ScanTree> folderTree() {
    return listedTree({
        {"Docs/one.txt", 40'000},
        {"b.bin", 30'000, cache},
        {"c.bin", 20'000},
        {"Empty/"},
    });
}

struct NodeTableViewTest : ::testing::Test {
    IcuDefaults icu{"en_US", "UTC"};
    MapSurroundings map{folderTree()};

    // The refresh fills the explorer with the root's rows. The record is cleared after it, so that
    // a test starts with no calls from the setup.
    NodeTableViewTest() {
        map.model().refreshExplorerAndInspector();
        map.calls().clear();
    }

    // The recorded form of a selection report; with no id it is "selectNode()", which stands for a
    // cleared selection.
    std::string selected(std::optional<NodeID> id) {
        return "selectNode(" + (id ? RecordingAppActions::text(*id) : std::string()) + ")";
    }
    // The node has to be among the rows shown, since the result of rowOf is used unchecked. The
    // rectangle is that of the Name cell, in viewport coordinates, which is where the clicks are
    // sent.
    QRect rowRect(NodeTableView& view, NodeID id) {
        return view.visualRect(view.model()->index(*view.tableModel().rowOf(id), 0));
    }
    // Waits until the window is exposed, so that rows and header sections have their places before
    // a test aims at them. The check is an EXPECT because gtest's ASSERT cannot be used in a
    // function that returns a value.
    std::unique_ptr<NodeTableView> shown() {
        auto view = std::make_unique<NodeTableView>(map.context());
        view->resize(900, 400);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return view;
    }
};

TEST_F(NodeTableViewTest, ShowsTheFocusedFoldersChildrenLargestFirst) {
    const auto view = shown();
    auto& model = view->tableModel();
    // The rows are the root's direct children; one.txt is inside Docs and has no row.
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.row(0).node->name, "Docs");
    EXPECT_EQ(model.row(3).node->name, "Empty");
    EXPECT_EQ(view->objectName(), "explorerTable");
    EXPECT_TRUE(map.calls().empty()) << "nothing was selected, so nothing is reported";
}

TEST_F(NodeTableViewTest, ClickingARowSelectsItsNodeAndClearingReportsNone) {
    const auto view = shown();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowRect(*view, map.node("b.bin")).center());
    EXPECT_EQ(map.calls(), std::vector{selected(map.node("b.bin"))});
    EXPECT_EQ(map.explorer().selectedID(), map.node("b.bin"));

    // Drops the click's own report, so that the next comparison sees what clearing the selection
    // reports and nothing else.
    map.calls().clear();
    view->clearSelection();
    EXPECT_EQ(map.calls(), std::vector{selected(std::nullopt)});
    EXPECT_FALSE(map.explorer().selectedID());
}

TEST_F(NodeTableViewTest, TakesTheExplorersSelectionWhenShownAndFollowsItAfterwards) {
    // Set before the view exists: the view has to pick it up when shown, and it reports that
    // selection once.
    map.explorer().setSelectedID(map.node("c.bin"));
    const auto view = shown();
    EXPECT_EQ(view->selection(), map.node("c.bin"));
    EXPECT_EQ(map.calls(), std::vector{selected(map.node("c.bin"))});

    // Another screen's selection, such as the map's, reaches the table without being reported back.
    map.calls().clear();
    map.explorer().setSelectedID(map.node("Docs"));
    EXPECT_EQ(view->selection(), map.node("Docs"));
    EXPECT_TRUE(map.calls().empty());

    // A new snapshot of the same folder keeps the selected row.
    map.model().refreshExplorerAndInspector();
    EXPECT_EQ(view->selection(), map.node("Docs"));
}

TEST_F(NodeTableViewTest, OpeningAFolderEntersItEvenWhenEmpty) {
    for (const auto* folder : {"Docs", "Empty"}) {
        SCOPED_TRACE(folder);
        // The round before left the explorer inside its folder, so each round goes back to the
        // root, where both folders have rows.
        map.model().explorer().focus(NodeID::root, map.model().scan().tree(), SizeMode::allocated, 0);
        const auto view = shown();
        map.calls().clear();
        // A double click arrives as a click and then the double click itself.
        const auto at = rowRect(*view, map.node(folder)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(map.explorer().focusID(), map.node(folder));
        EXPECT_FALSE(map.explorer().selectedID());
        // The click before the double click selected the row; entering reports nothing more.
        EXPECT_EQ(map.calls(), std::vector{selected(map.node(folder))});
    }
}

TEST_F(NodeTableViewTest, OpeningAFileSelectsItAndShowsTheInspector) {
    const auto view = shown();
    // Return goes to the table's key handling, so the view takes the focus first and needs a
    // selected row to open.
    view->setFocus();
    view->selectRow(*view->tableModel().rowOf(map.node("c.bin")));
    // selectRow has already reported c.bin. Clearing that shows that Return reports the selection
    // again, and before it asks for the inspector.
    map.calls().clear();
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(map.calls(), (std::vector<std::string>{selected(map.node("c.bin")), "setShowInspector(true)"}));
    EXPECT_EQ(map.explorer().focusID(), NodeID::root);
}

TEST_F(NodeTableViewTest, ASecondaryClickOnARowOpensItsMenuAndTheEmptyPartNone) {
    const auto view = shown();
    auto* viewport = view->viewport();
    // Has to lie below the last row: four rows leave the lower part of a view 400 high free, and
    // this point is 5 pixels above the viewport's bottom edge.
    const QPoint empty(20, viewport->height() - 5);
    QContextMenuEvent none(QContextMenuEvent::Mouse, empty, viewport->mapToGlobal(empty));
    QCoreApplication::sendEvent(viewport, &none);
    EXPECT_EQ(view->contextMenu(), nullptr);

    const auto at = rowRect(*view, map.node("b.bin")).center();
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QCoreApplication::sendEvent(viewport, &menu);
    ASSERT_NE(view->contextMenu(), nullptr);
    EXPECT_EQ(view->contextMenu()->nodeID(), map.node("b.bin"));
    // The menu is a popup of its own and is closed before the view goes away.
    view->contextMenu()->close();
}

TEST_F(NodeTableViewTest, HeaderClicksSortExceptOnShare) {
    const auto view = shown();
    auto* header = view->horizontalHeader();
    const auto click = [&](NodeTableModel::Column column) {
        // Ten pixels in from the section's left edge, because a press right at the border would
        // start a resize instead of a sort.
        const QPoint at(header->sectionViewportPosition(column) + 10, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    };
    const auto first = [&] { return view->tableModel().sortOrder().front(); };
    click(NodeTableModel::share);
    EXPECT_EQ(first(), (NodeTableModel::SortKey{NodeTableModel::size, Qt::DescendingOrder}));
    // The indicator belongs to the header and the sort keys to the model, so a refused click has
    // to leave both on Size, and each is checked.
    EXPECT_EQ(header->sortIndicatorSection(), NodeTableModel::size);

    click(NodeTableModel::name);
    EXPECT_EQ(first(), (NodeTableModel::SortKey{NodeTableModel::name, Qt::AscendingOrder}));
    EXPECT_EQ(view->tableModel().row(0).node->name, "Docs");
    // A second click on the same column turns its direction round. Ascending, Docs leads because
    // upper case sorts before lower case and D before E; descending, c.bin does.
    click(NodeTableModel::name);
    EXPECT_EQ(first(), (NodeTableModel::SortKey{NodeTableModel::name, Qt::DescendingOrder}));
    EXPECT_EQ(view->tableModel().row(0).node->name, "c.bin");
    EXPECT_EQ(header->sortIndicatorSection(), NodeTableModel::name);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
}

// Rows whose category and safety take the widest texts, beside names a reader needs whole.
std::shared_ptr<ScanTree> wordyTree() {
    const auto machines = ruled(3, FileCategory::virtualMachines, SafetyLevel::unknown);
    const auto unknown = ruled(4, FileCategory::unknown, SafetyLevel::unknown);
    // The folders are listed themselves, ahead of their files, so that the rows shown at the root
    // carry the long category and safety texts.
    return listedTree({
        {"Virtual Machines/", 0, machines},
        {"Virtual Machines/disk.img", 90'000, machines},
        {".thunderbird/", 0, unknown},
        {".thunderbird/profile.db", 50'000, unknown},
        {"notes.txt", 10'000, cache},
    });
}

struct WordyTableTest : ::testing::Test {
    IcuDefaults icu{"en_US", "UTC"};
    MapSurroundings map{wordyTree()};

    // The record of calls is left as it is, since these tests look at widths and pixels.
    WordyTableTest() { map.model().refreshExplorerAndInspector(); }

    std::unique_ptr<NodeTableView> shownAt(int width) {
        auto view = std::make_unique<NodeTableView>(map.context());
        view->resize(width, 300);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return view;
    }
    // What the Name column needs to show every name whole.
    static int wholeNames(NodeTableView& view) {
        // The delegate measures with what the option holds. initFrom does not set the font of a
        // view item option, so the view's own is put in by hand.
        QStyleOptionViewItem option;
        option.initFrom(&view);
        option.font = view.font();
        option.fontMetrics = view.fontMetrics();
        int widest = 0;
        for (int row = 0; row < view.model()->rowCount(); ++row)
            widest =
                std::max(widest, view.itemDelegate()->sizeHint(option, view.model()->index(row, 0)).width());
        return widest;
    }
};

// Short of room, as beside the inspector, the Name keeps what its names need while Category and
// Safety give way; a width the user set holds.
TEST_F(WordyTableTest, TheNameKeepsARoomyWidthBeforeTheOtherColumnsTakeTheirs) {
    for (const int width : {1400, 760, 620}) {
        SCOPED_TRACE(width);
        const auto view = shownAt(width);
        auto* header = view->horizontalHeader();
        const int name = header->sectionSize(NodeTableModel::name);
        // The names are owed their whole width up to the ideal width and no further: if they
        // needed 300 and the ideal were 200, a section of 200 would do.
        EXPECT_GE(name, std::min(wholeNames(*view), NodeTableModel::idealWidth(NodeTableModel::name)));
        int sum = 0;
        for (int column = 0; column < NodeTableModel::columns; ++column)
            sum += header->sectionSize(column);
        // The columns together must fit the viewport, so a narrow view cuts texts instead of
        // scrolling sideways.
        EXPECT_LE(sum, view->viewport()->width());
    }
    // At the narrow width the wordy columns were cut; the Size column set by the user stays as set.
    const auto view = shownAt(620);
    auto* header = view->horizontalHeader();
    // Resizing the section from outside counts as the user's own setting. Narrowing the view from
    // 620 to 600 lays the columns out again, and the Safety section has to come through at 150.
    header->resizeSection(NodeTableModel::safety, 150);
    view->resize(600, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(header->sectionSize(NodeTableModel::safety), 150);
}

// On the selected row, the Safety badge's title reads 4.5:1 against the selection, light and dark.
TEST_F(WordyTableTest, TheSelectedRowsBadgeReadsAgainstTheSelection) {
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(appearance == Appearance::light ? "light" : "dark");
        const auto view = shownAt(1400);
        // The palette is derived from one button colour. For the dark one the text roles are also
        // set to a light grey, and both share the same highlight, so the selection colour is fixed
        // in each round.
        QPalette palette =
            appearance == Appearance::light ? QPalette(QColor(239, 239, 239)) : QPalette(QColor(53, 53, 53));
        if (appearance == Appearance::dark)
            for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                palette.setColor(role, QColor(235, 235, 235));
        palette.setColor(QPalette::Highlight, QColor(48, 140, 198));
        view->setPalette(palette);
        const auto id = map.node(".thunderbird");
        map.explorer().setSelectedID(id);
        QCoreApplication::processEvents();
        const auto row = *view->tableModel().rowOf(id);
        ASSERT_EQ(view->selection(), id);
        QImage image(view->viewport()->size(), QImage::Format_ARGB32);
        // Only the viewport is drawn, so the cell rectangle from visualRect can be used as pixel
        // positions in the image.
        view->viewport()->render(&image);
        const auto cell = view->visualRect(view->model()->index(row, NodeTableModel::safety));
        // Sampled 2 pixels inside the cell's top right corner, a spot that has to stay clear of
        // the badge, or the title would be measured against the wrong colour.
        const auto selection = image.pixelColor(cell.right() - 2, cell.top() + 2);
        // The title, right of the badge's symbol.
        const QRect title(cell.left() + 30, cell.top() + 4, 60, cell.height() - 8);
        // 4.5:1 is the usual accessibility minimum for normal text. The strongest contrast in the
        // title counts, because smoothed glyph edges blend into the background and fall below the
        // text's full colour.
        EXPECT_GE(testing::strongestContrast(image, title, selection), 4.5);
    }
}

// Short names, one of a folder holding one the scan could not open.
std::shared_ptr<ScanTree> shortNamesTree() {
    auto tree = listedTree({
        {"Music/song.flac", 4'000'000},
        {"Downloads/setup.zip", 2'000'000},
        {"Readable/notes.txt", 10'000},
        {.path = "Readable/Sealed/", .listed = false},
    });
    // Sealed is entered as not yet listed and then finished as inaccessible, which leaves
    // Readable, itself readable, with one unread folder inside and so with a note.
    tree->finishDirectory(nodeAt(*tree, "Readable/Sealed"), ScanState::inaccessible);
    return tree;
}

// As narrow as beside the inspector at the window's smallest, the note of a folder holding one
// unread gives way to short names: each name is whole, the note keeps its first characters and the
// ellipsis, and the Category keeps more than its first letter.
TEST(ShortNamesTable, ANoteGivesWayToShortNamesBeforeTheCategoryIsCutToALetter) {
    IcuDefaults icu{"en_US", "UTC"};
    MapSurroundings map{shortNamesTree()};
    map.model().refreshExplorerAndInspector();
    // Declared after the surroundings whose context it uses, so that it is destroyed before them.
    NodeTableView view(map.context());
    view.show();
    const auto& metrics = view.fontMetrics();
    auto* header = view.horizontalHeader();
    for (const int width : {520, 600}) {
        SCOPED_TRACE(width);
        view.resize(width, 300);
        // The columns are laid out for the viewport, so the test waits for it to come below the
        // new width and then lets pending events run before it measures.
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.viewport()->width() < width; }));
        QCoreApplication::processEvents();
        for (int row = 0; row < view.model()->rowCount(); ++row) {
            const auto name = view.model()->index(row, NodeTableModel::name).data().toString();
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(shownName(view, row, header->sectionSize(NodeTableModel::name)), name);
            const auto category = view.model()->index(row, NodeTableModel::category).data().toString();
            // Cuts the text as the cell would, within the section's width less the inset on both
            // sides.
            const auto shown = metrics.elidedText(category, Qt::ElideRight,
                                                  header->sectionSize(NodeTableModel::category) -
                                                      2 * NodeTableDelegate::sideInset);
            // The ellipsis is not counted: two letters and an ellipsis leave 2 and pass, one
            // letter and an ellipsis leaves 1 and fails.
            EXPECT_GT(shown.size() - (shown.endsWith(QChar(0x2026)) ? 1 : 0), 1) << shown.toStdString();
        }
        const auto row = *view.tableModel().rowOf(map.node("Readable"));
        const auto note =
            view.model()->index(row, NodeTableModel::name).data(NodeTableModel::stateNoteRole).toString();
        // With an empty note the last check would ask for the room of an ellipsis alone and prove
        // little.
        ASSERT_FALSE(note.isEmpty());
        // What the Name cell has left for the note: its width less both insets, the icon, the name
        // and the two gaps around the name. That has to hold three characters of the note and the
        // ellipsis; a name too wide for the cell makes it negative and fails as well.
        const int left = header->sectionSize(NodeTableModel::name) - 2 * NodeTableDelegate::sideInset -
                         NodeTableDelegate::iconSize - NodeTableDelegate::spacing -
                         metrics.horizontalAdvance("Readable") - NodeTableDelegate::spacing;
        EXPECT_GE(left, metrics.horizontalAdvance(note.left(3) + QChar(0x2026)));
    }
}

} // namespace
} // namespace sorvik
