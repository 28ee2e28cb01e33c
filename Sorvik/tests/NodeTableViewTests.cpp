#include "MapSurroundings.hpp"
#include "Sorvik/Explorer/NodeTableView.hpp"
#include "SorvikTestSupport/IcuDefaults.hpp"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

using namespace testing;

const auto cache = ruled(2, FileCategory::caches, SafetyLevel::safe);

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

    NodeTableViewTest() {
        map.model().refreshExplorerAndInspector();
        map.calls().clear();
    }

    std::string selected(std::optional<NodeID> id) {
        return "selectNode(" + (id ? RecordingAppActions::text(*id) : std::string()) + ")";
    }
    QRect rowRect(NodeTableView& view, NodeID id) {
        return view.visualRect(view.model()->index(*view.tableModel().rowOf(id), 0));
    }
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

    map.calls().clear();
    view->clearSelection();
    EXPECT_EQ(map.calls(), std::vector{selected(std::nullopt)});
    EXPECT_FALSE(map.explorer().selectedID());
}

TEST_F(NodeTableViewTest, TakesTheExplorersSelectionWhenShownAndFollowsItAfterwards) {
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
    view->setFocus();
    view->selectRow(*view->tableModel().rowOf(map.node("c.bin")));
    map.calls().clear();
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(map.calls(), (std::vector<std::string>{selected(map.node("c.bin")), "setShowInspector(true)"}));
    EXPECT_EQ(map.explorer().focusID(), NodeID::root);
}

TEST_F(NodeTableViewTest, ASecondaryClickOnARowOpensItsMenuAndTheEmptyPartNone) {
    const auto view = shown();
    auto* viewport = view->viewport();
    const QPoint empty(20, viewport->height() - 5);
    QContextMenuEvent none(QContextMenuEvent::Mouse, empty, viewport->mapToGlobal(empty));
    QCoreApplication::sendEvent(viewport, &none);
    EXPECT_EQ(view->contextMenu(), nullptr);

    const auto at = rowRect(*view, map.node("b.bin")).center();
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QCoreApplication::sendEvent(viewport, &menu);
    ASSERT_NE(view->contextMenu(), nullptr);
    EXPECT_EQ(view->contextMenu()->nodeID(), map.node("b.bin"));
    view->contextMenu()->close();
}

TEST_F(NodeTableViewTest, HeaderClicksSortExceptOnShare) {
    const auto view = shown();
    auto* header = view->horizontalHeader();
    const auto click = [&](NodeTableModel::Column column) {
        const QPoint at(header->sectionViewportPosition(column) + 10, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    };
    const auto first = [&] { return view->tableModel().sortOrder().front(); };
    click(NodeTableModel::share);
    EXPECT_EQ(first(), (NodeTableModel::SortKey{NodeTableModel::size, Qt::DescendingOrder}));
    EXPECT_EQ(header->sortIndicatorSection(), NodeTableModel::size);

    click(NodeTableModel::name);
    EXPECT_EQ(first(), (NodeTableModel::SortKey{NodeTableModel::name, Qt::AscendingOrder}));
    EXPECT_EQ(view->tableModel().row(0).node->name, "Docs");
    click(NodeTableModel::name);
    EXPECT_EQ(first(), (NodeTableModel::SortKey{NodeTableModel::name, Qt::DescendingOrder}));
    EXPECT_EQ(view->tableModel().row(0).node->name, "c.bin");
    EXPECT_EQ(header->sortIndicatorSection(), NodeTableModel::name);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
}

} // namespace
} // namespace sorvik
