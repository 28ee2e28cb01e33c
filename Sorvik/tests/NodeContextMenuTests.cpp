/*
 * Builds context menus over a small listed tree and checks which actions they offer and what
 * triggering one does. The fixture's tests take a node from the map, construct a menu from the
 * map's context and the node's id, and find an action by its object name. The effect is then read
 * where it lands: in the recorded calls, the explorer's focus and selection, the revealed URLs or
 * the cleanup review. The final test needs no tree and checks how a path becomes a file URL.
 */
#include "MapSurroundings.hpp"
#include "Sorvik/Explorer/NodeContextMenu.hpp"
#include "SorvikCleanup/tests/CleanupTestSupport.hpp"

#include <QAction>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

using namespace testing;

struct NodeContextMenuTest : ::testing::Test {
    MapSurroundings map{listedTree({
        {"Folder/a.bin", 5000},
        {"Folder/b.bin", 3000},
        {"notes.txt", 2000},
        {"Keys/id_key", 1000, ruled(9, FileCategory::documents, SafetyLevel::protected_)},
        {.path = "Group/", .smallItems = 4},
        {"Cached.bin", 4000},
    })};

    // Puts one file in the review before a menu is built, so that its menu offers removal in place
    // of adding.
    NodeContextMenuTest() {
        map.model().cleanup().addCandidate(testing::candidate(path("Cached.bin")), &map.tree(),
                                           std::string(listedRoot));
    }

    static std::string path(std::string_view relative) {
        return std::string(listedRoot) + "/" + std::string(relative);
    }

    // Picks the group out by its flag among the folder's children. The throw makes a tree without
    // one fail the test instead of returning a made-up id.
    NodeID group() {
        const auto folder = map.node("Group");
        return map.tree().read([&](const ScanTreeReader& reader) {
            for (const auto child : reader.children(folder))
                if (reader.node(child)->isSmallItemsGroup())
                    return child;
            throw std::logic_error("no group");
        });
    }

    // Keeps the menu's order, so comparisons check the sequence of the items as well as their
    // presence; separators are left out.
    static std::vector<std::string> items(const QMenu& menu) {
        std::vector<std::string> names;
        for (const auto* action : menu.actions())
            if (!action->isSeparator())
                names.push_back(action->objectName().toStdString());
        return names;
    }

    QAction& item(NodeContextMenu& menu, const char* name) {
        auto* action = menu.findChild<QAction*>(name);
        if (!action)
            throw std::logic_error(std::string("no item ") + name);
        return *action;
    }
};

TEST_F(NodeContextMenuTest, OffersTheItemsOfTheNodesKindAndReviewState) {
    struct Case {
        const char* name;
        NodeID id;
        std::vector<std::string> items;
    };
    const std::string why = "nodeMenu.why", safety = "nodeMenu.safety", open = "nodeMenu.open",
                      reveal = "nodeMenu.reveal", add = "nodeMenu.addToReview",
                      remove = "nodeMenu.removeFromReview", rescan = "nodeMenu.rescan",
                      exclude = "nodeMenu.exclude";
    // The root can be opened and rescanned but neither added nor excluded. Protection removes only
    // the add item, and an unknown id gives an empty menu.
    const Case cases[] = {
        {"the scan root", NodeID::root, {why, safety, open, reveal, rescan}},
        {"a folder", map.node("Folder"), {why, safety, open, reveal, add, rescan, exclude}},
        {"a file", map.node("notes.txt"), {why, safety, reveal, add, exclude}},
        {"a protected file", map.node("Keys/id_key"), {why, safety, reveal, exclude}},
        {"a small-items group", group(), {why, safety, reveal}},
        {"a file in the review", map.node("Cached.bin"), {why, safety, reveal, remove, exclude}},
        {"a node the tree does not know", NodeID(100'000), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const NodeContextMenu menu(map.context(), c.id);
        EXPECT_EQ(items(menu), c.items);
        EXPECT_EQ(menu.nodeID(), c.id);
    }
}

TEST_F(NodeContextMenuTest, BothQuestionsSelectTheNodeAndShowTheInspector) {
    const auto id = map.node("notes.txt");
    for (const auto* name : {"nodeMenu.why", "nodeMenu.safety"}) {
        SCOPED_TRACE(name);
        // The recorded calls outlive the menu, so the second name needs a fresh list for the exact
        // comparison.
        map.calls().clear();
        NodeContextMenu menu(map.context(), id);
        item(menu, name).trigger();
        EXPECT_EQ(map.calls(), (std::vector<std::string>{"selectNode(" + RecordingAppActions::text(id) + ")",
                                                         "setShowInspector(true)"}));
        EXPECT_EQ(map.explorer().selectedID(), id);
    }
}

TEST_F(NodeContextMenuTest, OpenFocusesTheFolderWithoutASelection) {
    // Starts with a selection, so that its absence afterwards shows that opening the folder
    // cleared it.
    map.explorer().setSelectedID(map.node("notes.txt"));
    NodeContextMenu menu(map.context(), map.node("Folder"));
    item(menu, "nodeMenu.open").trigger();
    EXPECT_EQ(map.explorer().focusID(), map.node("Folder"));
    EXPECT_FALSE(map.explorer().selectedID());
    ASSERT_TRUE(map.explorer().snapshot());
    EXPECT_EQ(map.explorer().snapshot()->focus.id, map.node("Folder"));
}

TEST_F(NodeContextMenuTest, ShowInFileManagerRevealsTheNode) {
    NodeContextMenu menu(map.context(), map.node("notes.txt"));
    item(menu, "nodeMenu.reveal").trigger();
    EXPECT_EQ(map.workspace.revealed(),
              QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(path("notes.txt")))});
}

TEST_F(NodeContextMenuTest, TheReviewItemsAddThroughTheModelAndRemoveFromTheReview) {
    const auto id = map.node("notes.txt");
    // Adding is checked as a call to the model, removing by its effect on the review, which held
    // Cached.bin from the constructor.
    NodeContextMenu adding(map.context(), id);
    item(adding, "nodeMenu.addToReview").trigger();
    EXPECT_EQ(map.calls(),
              std::vector<std::string>{"addNodeToReview(" + RecordingAppActions::text(id) + ")"});

    NodeContextMenu removing(map.context(), map.node("Cached.bin"));
    item(removing, "nodeMenu.removeFromReview").trigger();
    EXPECT_FALSE(map.model().cleanup().containsPath(path("Cached.bin")));
}

TEST_F(NodeContextMenuTest, RescanFolderRescansAndIsDisabledDuringAScan) {
    const auto id = map.node("Folder");
    NodeContextMenu menu(map.context(), id);
    EXPECT_TRUE(item(menu, "nodeMenu.rescan").isEnabled());
    item(menu, "nodeMenu.rescan").trigger();
    EXPECT_EQ(map.calls(), std::vector<std::string>{"rescanFolder(" + RecordingAppActions::text(id) + ")"});

    // The phase changes before the second menu is built, because the enabled state is read from a
    // new menu.
    map.model().scan().setPhase(ScanPhase::scanning());
    NodeContextMenu scanning(map.context(), id);
    EXPECT_FALSE(item(scanning, "nodeMenu.rescan").isEnabled());
    map.model().scan().setPhase(ScanPhase::finished());
}

TEST_F(NodeContextMenuTest, ExcludeHandsTheNodesPathToTheModel) {
    NodeContextMenu menu(map.context(), map.node("Folder"));
    item(menu, "nodeMenu.exclude").trigger();
    EXPECT_EQ(map.calls(), std::vector<std::string>{"excludeFromFutureScans(" + path("Folder") + ")"});
}

TEST(NodeContextMenuURL, KeepsEveryByteOfThePath) {
    // The byte e9 alone is not valid UTF-8, so decoding the path as text would lose it; it must
    // come out as %E9. The space, "#" and "%" become %20, %23 and %25, since a bare "#" would
    // start a fragment.
    const auto url = NodeContextMenu::fileURL("/home/ann/caf\xe9 #1%.txt");
    EXPECT_EQ(url.toEncoded(), QByteArray("file:///home/ann/caf%E9%20%231%25.txt"));
    EXPECT_EQ(NodeContextMenu::fileURL("/home/ann/notes.txt"), QUrl::fromLocalFile("/home/ann/notes.txt"));
}

} // namespace
} // namespace sorvik
