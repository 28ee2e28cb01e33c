/*
 * Drives an explorer controller over small trees built from lists and checks the snapshot, search
 * results, focus and selection it holds afterwards. A refresh builds the snapshot before it
 * returns, while a safety pass goes on as a separate task and later folds its verdicts into that
 * snapshot. Tests can therefore read rows and tiles at once, but have to wait for the task before
 * they read its verdicts. Gated refiners hold that pass at a known point, so that the state before
 * and after it can be told apart. The last two tests need no controller and check plain value
 * types.
 */
#include "ExplorerTestSupport.hpp"
#include "FuturesForTests.hpp"
#include "ListedTrees.hpp"
#include "Sorvik/Controllers/ExplorerController.hpp"
#include "Sorvik/Controllers/ExplorerSnapshotBuilder.hpp"
#include "SorvikTestSupport/FakeApplicationInventory.hpp"

#include <QSignalSpy>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <tuple>

namespace sorvik {
namespace {

using namespace testing;

const auto caches = ruled(cacheRule, FileCategory::caches, SafetyLevel::safe);
const auto documents = ruled(7, FileCategory::documents, SafetyLevel::highRisk);
// A guess the map does not take as the node's category.
const auto guessedDocuments =
    ruled(7, FileCategory::documents, SafetyLevel::reviewRequired, ClassificationTraits::fallback);

// Keeps the order of the nodes, so a comparison with an expected list checks the sorting as well
// as the content.
std::vector<std::string> names(const std::vector<FileNode>& nodes) {
    std::vector<std::string> found;
    for (const auto& node : nodes)
        found.push_back(node.name);
    return found;
}

// Takes in the aggregate tile too, so a list that matches also shows that no such tile was added.
std::vector<std::string> tileNames(const ExplorerSnapshot& snapshot) {
    std::vector<std::string> found;
    for (const auto& tile : snapshot.tiles)
        found.push_back(tile.name);
    return found;
}

// The result refers into the snapshot passed in and must not be used once that snapshot is
// replaced. A missing name throws, which fails the test with the name in the message.
const MapTile& tileNamed(const ExplorerSnapshot& snapshot, std::string_view name) {
    for (const auto& tile : snapshot.tiles)
        if (tile.name == name)
            return tile;
    throw std::invalid_argument("no tile " + std::string(name));
}

// GoogleTest creates a new fixture for each test, so focus, selection, search text and refiner
// start from the controller's defaults every time.
class Explorer : public ::testing::Test {
protected:
    ExplorerController explorer{listedEngine(), std::make_shared<FakeApplicationInventory>()};
    // Handed to the controller with each refresh. The helpers never raise it; a test that stands
    // for a later state of the tree does so itself.
    std::int64_t revision = 1;

    // On return the snapshot is in place, but the safety pass may still be running.
    void refresh(const std::shared_ptr<ScanTree>& tree, SizeMode mode = SizeMode::allocated) {
        explorer.refresh(tree, mode, revision);
    }
    // Refreshes and waits for the safety pass to apply or drop its result.
    void refreshAndSettle(const std::shared_ptr<ScanTree>& tree) {
        refresh(tree);
        settle();
    }
    // Waits for the task that is current at the time of the call; a pass that has been replaced
    // must be waited for through a pointer kept from before. The check comes first because a
    // missing task could not be dereferenced. A failure here leaves only this helper, not the
    // calling test.
    void settle() {
        ASSERT_TRUE(explorer.safetyTask());
        waitFor(explorer.safetyTask()->finished());
    }
    // Throws where there is no snapshot, so a test ends with a message instead of reading an empty
    // value. Tests that expect none ask the controller directly. The reference follows the
    // controller's own snapshot, so copy it to keep a state for later comparison.
    const ExplorerSnapshot& snapshot() {
        if (!explorer.snapshot())
            throw std::logic_error("no snapshot");
        return *explorer.snapshot();
    }
};

TEST_F(Explorer, SnapshotShowsTheFocusedFolderLargestFirst) {
    const auto tree = listedTree({{"Docs/big.pdf", 500},
                                  {"Docs/zero.txt", 0},
                                  {"Docs/first.bin", 200},
                                  {"Docs/second.bin", 200},
                                  {"Docs/gone.bin", 900},
                                  {"Docs/Sub/inner.bin", 300}});
    // The removed file is the largest, so if it were still counted it would come first in the
    // rows.
    tree->removeNode(nodeAt(*tree, "Docs/gone.bin"));
    // The id is set without a tree, so nothing is built until the refresh below.
    explorer.setFocusID(nodeAt(*tree, "Docs"));
    refresh(tree);

    EXPECT_EQ(names(snapshot().breadcrumbs), (std::vector<std::string>{"ann", "Docs"}));
    EXPECT_EQ(snapshot().focus.name, "Docs");
    EXPECT_EQ(snapshot().revision, revision);
    // The pass has not been waited for, so no verdicts have arrived.
    EXPECT_TRUE(snapshot().effectiveSafety.empty());
    // Equal sizes keep the tree's child order, the newest listed first; a removed child is left out.
    const auto docs = nodeAt(*tree, "Docs");
    // The order of the two 200-byte files is read from the tree, not written down here, because it
    // depends on how the tree links its children.
    const auto childOrder = tree->read([&](const ScanTreeReader& reader) {
        std::vector<std::string> order;
        for (const auto child : reader.children(docs))
            if (reader.name(child) == "first.bin" || reader.name(child) == "second.bin")
                order.emplace_back(reader.name(child));
        return order;
    });
    // The sizes are 500, 300, 200, 200 and 0; the folder Sub gets its 300 from the file inside it.
    const std::vector<std::string> rows{"big.pdf", "Sub", childOrder[0], childOrder[1], "zero.txt"};
    EXPECT_EQ(names(snapshot().rows), rows);
    // A child of size 0 has a row but no tile, and no aggregate counts it.
    EXPECT_EQ(tileNames(snapshot()), std::vector<std::string>(rows.begin(), rows.end() - 1));
}

TEST_F(Explorer, SizeModeOrdersAndSizesTheTiles) {
    // The second value is the logical size and the fourth the allocated one, chosen so that the
    // two modes give opposite orders: 400 before 10 allocated, 1000 before 100 logical.
    const auto tree = listedTree({{"sparse.img", 1000, {}, 10}, {"dense.bin", 100, {}, 400}});
    for (const auto& [mode, order, sizes] :
         {std::tuple{SizeMode::allocated, std::vector<std::string>{"dense.bin", "sparse.img"},
                     std::vector<std::int64_t>{400, 10}},
          std::tuple{SizeMode::logical, std::vector<std::string>{"sparse.img", "dense.bin"},
                     std::vector<std::int64_t>{1000, 100}}}) {
        // Tree and revision are the same in both rounds, so the mode alone has to bring about a
        // different snapshot.
        refresh(tree, mode);
        EXPECT_EQ(names(snapshot().rows), order);
        std::vector<std::int64_t> tileSizes;
        for (const auto& tile : snapshot().tiles)
            tileSizes.push_back(tile.size);
        EXPECT_EQ(tileSizes, sizes);
    }
}

TEST_F(Explorer, RowsBeyondTheTileLimitShareOneAggregateTile) {
    struct Case {
        int children;
        std::size_t nodeTiles;
        std::int64_t aggregated;
        const char* name;
    };
    // The limit of 120 counts node tiles only. With 121 children there are 120 of them plus the
    // aggregate, 121 tiles in all, even though the aggregate stands for a single file.
    for (const auto& [children, nodeTiles, aggregated, name] :
         {Case{119, 119, 0, ""}, Case{120, 120, 0, ""}, Case{121, 120, 1, "1 more item"},
          Case{150, 120, 30, "30 more items"}}) {
        SCOPED_TRACE(children);
        std::vector<ListedItem> items;
        // Counting starts at 1 because a file of size 0 would get no tile and upset the counts.
        for (int i = 1; i <= children; ++i)
            items.push_back({"Many/file" + std::to_string(i), i * 10});
        const auto tree = listedTree(items);
        // Each round has a tree of its own, so the focus must be taken from that tree before the
        // refresh.
        explorer.setFocusID(nodeAt(*tree, "Many"));
        refresh(tree);

        const auto& tiles = snapshot().tiles;
        const auto nodes =
            std::count_if(tiles.begin(), tiles.end(), [](const auto& t) { return !t.isAggregate(); });
        EXPECT_EQ(static_cast<std::size_t>(nodes), nodeTiles);
        if (aggregated == 0) {
            EXPECT_FALSE(tiles.back().isAggregate());
            continue;
        }
        // The aggregate comes last whatever its size. With 150 children it holds 4650 bytes, more
        // than the 1500 of the largest file, so it is not sorted in among the others.
        const auto& others = tiles.back();
        ASSERT_TRUE(others.isAggregate());
        EXPECT_EQ(others.name, name);
        EXPECT_EQ(others.itemCount, aggregated);
        // The smallest files, 10 bytes apart from 10 up.
        EXPECT_EQ(others.size, 10 * aggregated * (aggregated + 1) / 2);
        // The tile stands for no single node, so it has a kind and a flag of its own.
        EXPECT_EQ(others.kind, NodeKind::smallItems);
        EXPECT_EQ(others.flags, NodeFlags::smallItems);
        EXPECT_EQ(others.safety, SafetyLevel::reviewRequired);
        EXPECT_EQ(others.displayCategory, FileCategory::unknown);
        EXPECT_EQ(others.state, ScanState::complete);
    }
}

TEST_F(Explorer, FolderTilesCarryTheirLargestChildren) {
    std::vector<ListedItem> items{{"single.bin", 7, caches}, {"Folder/empty.txt", 0}};
    // Sizes run from 1 to 40 without gaps, odd ones as caches and even ones as documents, so an
    // inner tile's size tells which file it came from.
    for (int i = 1; i <= 40; ++i)
        items.push_back({"Folder/item" + std::to_string(i), i, i % 2 ? caches : documents});
    const auto tree = listedTree(items);
    refresh(tree);

    const auto& folder = tileNamed(snapshot(), "Folder");
    EXPECT_EQ(folder.kind, NodeKind::directory);
    // The 40 items and the empty file; a size of 0 keeps a file out of the tiles but not out of
    // the count.
    EXPECT_EQ(folder.itemCount, 41);
    // Stops the test before front() and back() are called on a list that might be empty.
    ASSERT_EQ(folder.inner.size(), ExplorerSnapshotBuilder::maximumInnerTiles);
    EXPECT_EQ(folder.inner.front(), (MapTile::Inner{40, FileCategory::documents, SafetyLevel::highRisk}));
    // Largest first, the sizes 40 down to 5 make 36 inner tiles; the files of 4 bytes and less are
    // dropped.
    EXPECT_EQ(folder.inner.back(), (MapTile::Inner{5, FileCategory::caches, SafetyLevel::safe}));

    const auto& single = tileNamed(snapshot(), "single.bin");
    EXPECT_TRUE(single.inner.empty());
    // A file counts itself, whereas the folder above counts only what it holds.
    EXPECT_EQ(single.itemCount, 1);
    EXPECT_EQ(single.category, FileCategory::caches);
    EXPECT_EQ(single.safety, SafetyLevel::safe);
}

TEST_F(Explorer, TilesAreColouredByADefiniteRuleElseByTheirLargestContent) {
    struct Case {
        const char* name;
        std::vector<ListedItem> items;
        FileCategory display;
    };
    // An entry ending in a slash lists the folder itself, which is how T gets a rule. In the first
    // case T stays documents though caches hold 90 of its 100 bytes. In the third the largest
    // single file is a document of 60, but the caches add up to 50 + 30 = 80. In the fourth Sub
    // counts as caches as a whole, 70 bytes against 50.
    const std::vector<Case> cases{
        {"definite folder keeps its own category",
         {{"T/", 0, documents}, {"T/a.cache", 90, caches}, {"T/b.doc", 10, documents}},
         FileCategory::documents},
        {"rule-less folder takes its contents' largest category",
         {{"T/a.cache", 60, caches}, {"T/b.doc", 50, documents}, {"T/c.cache", 30, caches}},
         FileCategory::caches},
        {"categories are summed over the inner tiles",
         {{"T/", 0, guessedDocuments}, {"T/a.doc", 60, documents}, {"T/b", 50, caches}, {"T/c", 30, caches}},
         FileCategory::caches},
        {"rule-less subfolder takes its largest child's category",
         {{"T/Sub/a.cache", 60, caches}, {"T/Sub/b.doc", 10, documents}, {"T/c.doc", 50, documents}},
         FileCategory::caches},
    };
    for (const auto& [name, items, display] : cases) {
        SCOPED_TRACE(name);
        refresh(listedTree(items));
        EXPECT_EQ(tileNamed(snapshot(), "T").displayCategory, display);
    }
}

TEST_F(Explorer, DisplayCategoryFollowsLargestFoldersFourLevelsDown) {
    // The inner tile's node c0 is asked at depth 0; c4 is asked at depth 4 and answers for itself.
    struct Case {
        std::string leaf;
        FileCategory display;
    };
    // In the first path the leaf is reached at depth 4 and answers with its own rule. In the
    // second, depth 4 is the folder c4, which has no rule, so the answer is unknown although a
    // cache file lies just below it.
    for (const auto& [leaf, display] : {Case{"T/c0/c1/c2/c3/leaf.cache", FileCategory::caches},
                                        Case{"T/c0/c1/c2/c3/c4/leaf.cache", FileCategory::unknown}}) {
        SCOPED_TRACE(leaf);
        // A smaller sibling at every level, so that the descent has a choice to make.
        const auto tree = listedTree({{leaf, 100, caches},
                                      {"T/c0/small.doc", 1, documents},
                                      {"T/c0/c1/small.doc", 1, documents},
                                      {"T/c0/c1/c2/small.doc", 1, documents}});
        refresh(tree);
        const auto& tile = tileNamed(snapshot(), "T");
        // T holds nothing but c0, so its one inner tile decides the colour of the whole tile.
        ASSERT_EQ(tile.inner.size(), 1u);
        EXPECT_EQ(tile.inner.front().category, display);
        EXPECT_EQ(tile.displayCategory, display);
    }
}

TEST_F(Explorer, SafetyPassFoldsFullVerdictsIntoTheSnapshot) {
    const auto tree = listedTree(
        {{"Library/Caches/com.app/", 0, caches}, {"Library/Caches/com.app/data.bin", 100, caches}});
    // Focusing the parent makes com.app a tile, and so one of the nodes the pass judges.
    explorer.setFocusID(nodeAt(*tree, "Library/Caches"));
    // The knowledge base knows better than the catalogue.
    explorer.setRefiner(std::make_shared<GatedRefiner>(true, SafetyLevel::highRisk));
    refresh(tree);
    const auto app = nodeAt(*tree, "Library/Caches/com.app");
    // Until the pass is in, the tile shows the safety of the folder's own rule.
    EXPECT_EQ(snapshot().tiles.front().safety, SafetyLevel::safe);

    // Created after the refresh and before the wait, so it counts only the change made by the
    // pass.
    QSignalSpy changes(&explorer, &ExplorerController::snapshotChanged);
    settle();
    EXPECT_EQ(changes.count(), 1);
    // Only the row of the focused folder has an entry; data.bin, one level deeper, has none.
    EXPECT_EQ(snapshot().effectiveSafety, (ExplorerSnapshot::SafetyMap{{app, SafetyLevel::highRisk}}));
    EXPECT_EQ(snapshot().tiles.front().safety, SafetyLevel::highRisk);
    // The rows stay as built; the table reads the effective safety.
    EXPECT_EQ(snapshot().rows.front().effectiveSafety(), SafetyLevel::safe);
}

TEST_F(Explorer, EffectiveSafetySurvivesRefreshesOfTheSameFolderOnly) {
    const auto tree = listedTree({{"Library/Caches/com.app/", 0, caches},
                                  {"Library/Caches/com.app/data.bin", 100, caches},
                                  {"Other/x.bin", 5}});
    explorer.setFocusID(nodeAt(*tree, "Library/Caches"));
    explorer.setRefiner(std::make_shared<GatedRefiner>(true, SafetyLevel::highRisk));
    refreshAndSettle(tree);
    ASSERT_EQ(snapshot().tiles.front().safety, SafetyLevel::highRisk);

    // While the next pass is held, a new revision of the same folder shows the last verdicts.
    const auto gate = std::make_shared<GatedRefiner>(false);
    // With the gate shut the new pass cannot deliver, so verdicts seen below can only come from
    // the previous one.
    explorer.setRefiner(gate);
    ++revision;
    refresh(tree);
    EXPECT_EQ(snapshot().revision, revision);
    EXPECT_EQ(snapshot().tiles.front().safety, SafetyLevel::highRisk);
    EXPECT_FALSE(snapshot().effectiveSafety.empty());

    // Another folder starts from the tiles' own safety.
    explorer.focus(nodeAt(*tree, "Library"), tree, SizeMode::allocated, revision);
    EXPECT_TRUE(snapshot().effectiveSafety.empty());
    // The tile is now the Caches folder, which has no rule of its own.
    EXPECT_EQ(snapshot().tiles.front().safety, SafetyLevel::unknown);
    // The gate has to open before the wait, or the pass would never finish.
    gate->open();
    settle();
}

TEST_F(Explorer, ASupersededPassChangesNothing) {
    std::vector<ListedItem> items{{"Other/x.bin", 5}};
    for (int i = 0; i < 5; ++i)
        items.push_back({"Library/Caches/app" + std::to_string(i) + "/data", 100 + i});
    const auto tree = listedTree(items);
    explorer.setFocusID(nodeAt(*tree, "Library/Caches"));
    const auto held = std::make_shared<GatedRefiner>(false);
    explorer.setRefiner(held);
    refresh(tree);
    // Kept here because the controller replaces its task when the next pass starts.
    const auto first = explorer.safetyTask();
    // Makes sure the pass is already inside the refiner. If it were cancelled before that, it
    // might never call the refiner and the count at the end would not be 1.
    ASSERT_TRUE(held->waitUntilReached());

    // The next pass, for another folder, runs without the gate.
    explorer.setRefiner(nullptr);
    explorer.focus(nodeAt(*tree, "Other"), tree, SizeMode::allocated, revision);
    // Moving to another folder cancels the running pass and starts a new one, without waiting for
    // the old to end.
    EXPECT_TRUE(first->isCancelled());
    EXPECT_NE(explorer.safetyTask(), first);
    settle();
    // A copy, since a reference would follow the controller and the comparison below would compare
    // the snapshot with itself.
    const auto settled = snapshot();

    // Lets the cancelled pass run to its end, which is the moment a late result could overwrite
    // the newer snapshot.
    held->open();
    waitFor(first->finished());
    EXPECT_EQ(snapshot(), settled);
    EXPECT_FALSE(snapshot().effectiveSafety.contains(nodeAt(*tree, "Library/Caches/app0")));
    // The cancelled loop stopped after the verdict it was waiting on.
    EXPECT_EQ(held->calls(), 1);
}

TEST_F(Explorer, RefreshRepairsAVanishedFocusAndSelection) {
    const auto tree = listedTree({{"A/B/file.bin", 10}, {"A/other.bin", 5}, {"C.bin", 1}});
    explorer.setFocusID(nodeAt(*tree, "A/B"));
    explorer.setSelectedID(nodeAt(*tree, "A/B/file.bin"));
    refresh(tree);
    EXPECT_EQ(explorer.focusID(), nodeAt(*tree, "A/B"));

    // Removes the focused folder and the selected file along with their parent, which leaves the
    // root as the only folder to fall back on.
    tree->removeNode(nodeAt(*tree, "A"));
    ++revision;
    refresh(tree);
    EXPECT_EQ(explorer.focusID(), NodeID::root);
    EXPECT_EQ(explorer.selectedID(), std::nullopt);
    EXPECT_EQ(names(snapshot().rows), std::vector<std::string>{"C.bin"});

    // An id from a larger tree is outside this one.
    explorer.setFocusID(NodeID(4000));
    explorer.setSelectedID(NodeID(4001));
    refresh(tree);
    EXPECT_EQ(explorer.focusID(), NodeID::root);
    EXPECT_EQ(explorer.selectedID(), std::nullopt);
}

TEST_F(Explorer, RefreshWithoutATreeOnlyDropsTheSnapshot) {
    const auto tree = listedTree({{"Alpha/file.bin", 10}});
    explorer.setSearchText("alpha");
    explorer.setSelectedID(nodeAt(*tree, "Alpha"));
    refresh(tree);
    ASSERT_EQ(names(explorer.searchResults()), std::vector<std::string>{"Alpha"});

    // Without a tree nothing can be checked or searched again, so selection and results stay as
    // they were, even though the text is still set.
    explorer.refresh(nullptr, SizeMode::allocated, revision);
    EXPECT_FALSE(explorer.snapshot());
    EXPECT_EQ(explorer.selectedID(), nodeAt(*tree, "Alpha"));
    EXPECT_EQ(names(explorer.searchResults()), std::vector<std::string>{"Alpha"});
}

TEST_F(Explorer, SearchRunsAtRefreshFromTwoCharacters) {
    const auto tree = listedTree({{"cab.bin", 35}, {"Docs/abacus.txt", 20}, {"Docs/c", 10}});
    struct Case {
        const char* text;
        std::vector<std::string> found;
    };
    // Results come largest first: Docs has 20 + 10 = 30 bytes and so falls between cab.bin and
    // abacus.txt. The leading space counts towards the two characters but is not part of what is
    // matched, so a space and a letter find what the letter alone may not. Case is ignored, and an
    // empty text clears the earlier results.
    for (const auto& [text, found] :
         {Case{"ab", {"cab.bin", "abacus.txt"}}, Case{"c", {}},
          Case{" c", {"cab.bin", "Docs", "abacus.txt", "c"}}, Case{"ACUS", {"abacus.txt"}}, Case{"", {}}}) {
        SCOPED_TRACE(text);
        explorer.setSearchText(text);
        // Setting the text only marks the results as out of date; the search itself waits for the
        // refresh.
        EXPECT_TRUE(explorer.searchNeedsRefresh());
        refresh(tree);
        EXPECT_FALSE(explorer.searchNeedsRefresh());
        EXPECT_EQ(names(explorer.searchResults()), found);
    }
}

TEST_F(Explorer, SearchResultsFollowTheTreeWhileTextRemains) {
    const auto tree = listedTree({{"one.log", 30}, {"two.log", 20}});
    explorer.setSearchText("log");
    refresh(tree);
    ASSERT_EQ(explorer.searchResults().size(), 2u);

    tree->removeNode(nodeAt(*tree, "one.log"));
    // The text has not changed since the last search, yet the refresh must search again, or the
    // results would still list the removed file.
    refresh(tree);
    EXPECT_EQ(names(explorer.searchResults()), std::vector<std::string>{"two.log"});
}

TEST_F(Explorer, NavigationFocusesContainersAndGoesUp) {
    const auto tree = listedTree({{"A/B/file.bin", 10}});
    const auto a = nodeAt(*tree, "A");
    const auto b = nodeAt(*tree, "A/B");

    explorer.setSelectedID(a);
    explorer.goUp(tree, SizeMode::allocated, revision);
    EXPECT_EQ(explorer.focusID(), NodeID::root);
    EXPECT_EQ(explorer.selectedID(), a) << "nothing happens at the root";

    explorer.focus(nodeAt(*tree, "A/B/file.bin"), tree, SizeMode::allocated, revision);
    EXPECT_EQ(explorer.focusID(), NodeID::root) << "a file is never focused";

    // Focusing refreshes by itself, so the snapshot is there without a separate call. It also
    // clears the selection made in the folder that was left.
    explorer.focus(b, tree, SizeMode::allocated, revision);
    EXPECT_EQ(explorer.focusID(), b);
    EXPECT_EQ(explorer.selectedID(), std::nullopt);
    EXPECT_EQ(snapshot().focus.id, b);

    // Going up selects the folder just left, so the user can see where they came from.
    explorer.goUp(tree, SizeMode::allocated, revision);
    EXPECT_EQ(explorer.focusID(), a);
    EXPECT_EQ(explorer.selectedID(), b);
    EXPECT_EQ(snapshot().focus.id, a);

    // The parent is looked up in the tree, so without one the focus stays where it is.
    explorer.goUp(nullptr, SizeMode::allocated, revision);
    EXPECT_EQ(explorer.focusID(), a);
}

TEST_F(Explorer, ResetKeepsModeHighlightsAndRefiner) {
    const auto tree = listedTree({{"A/file.bin", 10}});
    const auto refiner = std::make_shared<GatedRefiner>();
    explorer.setMode(ExplorerMode::list);
    explorer.setHighlightedFamilies({FileCategory::caches});
    explorer.setRefiner(refiner);
    // Set before the focus moves, because the refresh made by that move is what runs the search.
    explorer.setSearchText("file");
    explorer.focus(nodeAt(*tree, "A"), tree, SizeMode::allocated, revision);
    explorer.setSelectedID(nodeAt(*tree, "A/file.bin"));
    // Shows there were results to lose; otherwise the check for empty results after the reset
    // would prove nothing.
    ASSERT_FALSE(explorer.searchResults().empty());

    explorer.reset();
    EXPECT_EQ(explorer.focusID(), NodeID::root);
    EXPECT_EQ(explorer.selectedID(), std::nullopt);
    EXPECT_FALSE(explorer.snapshot());
    EXPECT_EQ(explorer.searchText(), "");
    EXPECT_TRUE(explorer.searchNeedsRefresh());
    EXPECT_TRUE(explorer.searchResults().empty());
    EXPECT_EQ(explorer.mode(), ExplorerMode::list);
    EXPECT_EQ(explorer.highlightedFamilies(), std::set{FileCategory::caches});
    EXPECT_EQ(explorer.refiner(), refiner);
    // The task is still held after the reset; waiting lets it end before the fixture is destroyed.
    settle();
}

TEST_F(Explorer, SettersNotifyOnlyOfChanges) {
    const auto tree = listedTree({{"A/file.bin", 10}});
    QSignalSpy focus(&explorer, &ExplorerController::focusIDChanged);
    QSignalSpy selection(&explorer, &ExplorerController::selectedIDChanged);
    QSignalSpy mode(&explorer, &ExplorerController::modeChanged);
    QSignalSpy text(&explorer, &ExplorerController::searchTextChanged);
    QSignalSpy families(&explorer, &ExplorerController::highlightedFamiliesChanged);
    QSignalSpy refiner(&explorer, &ExplorerController::refinerChanged);
    QSignalSpy snapshotSpy(&explorer, &ExplorerController::snapshotChanged);
    const auto gated = std::make_shared<GatedRefiner>();
    qsizetype snapshots = 0;
    // The first round changes each value from its default; the second sets the same values again
    // and must stay silent.
    for (int twice = 0; twice < 2; ++twice) {
        // After the loop this holds the count from before the second round, so an equal count at
        // the end means that round sent nothing.
        snapshots = snapshotSpy.count();
        explorer.setFocusID(nodeAt(*tree, "A"));
        // The root is a selection like any other and differs from having none, so the first round
        // counts as a change.
        explorer.setSelectedID(NodeID::root);
        explorer.setMode(ExplorerMode::list);
        explorer.setSearchText("x");
        explorer.setHighlightedFamilies({FileCategory::logs});
        explorer.setRefiner(gated);
        // The first pass has to be in before the second round starts, or its late change would be
        // counted there.
        refreshAndSettle(tree);
    }
    for (const auto* spy : {&focus, &selection, &mode, &text, &families, &refiner})
        EXPECT_EQ(spy->count(), 1);
    // The second refresh built an equal snapshot, and its pass found the same verdicts.
    EXPECT_EQ(snapshotSpy.count(), snapshots);
}

TEST(MapTiles, EveryFieldTakesPartInEqualityAndHashing) {
    // The one inner tile gives the changes to inner fields something to alter.
    const MapTile base{.identity = MapTile::Identity::of(NodeID(3)),
                       .name = "a",
                       .size = 10,
                       .inner = {{.size = 4, .category = FileCategory::logs, .safety = SafetyLevel::safe}}};
    // Each entry changes one thing to a value the base does not have. A field added to the tile
    // needs an entry here, or leaving it out of the comparison or the hash would go unnoticed.
    std::vector<std::function<void(MapTile&)>> changes{
        [](MapTile& t) { t.identity = MapTile::Identity::others(); },
        [](MapTile& t) { t.name = "b"; },
        [](MapTile& t) { t.size = 11; },
        [](MapTile& t) { t.category = FileCategory::caches; },
        [](MapTile& t) { t.displayCategory = FileCategory::caches; },
        [](MapTile& t) { t.safety = SafetyLevel::safe; },
        [](MapTile& t) { t.kind = NodeKind::directory; },
        [](MapTile& t) { t.state = ScanState::partial; },
        [](MapTile& t) { t.flags = NodeFlags::hidden; },
        [](MapTile& t) { t.itemCount = 2; },
        [](MapTile& t) { t.inner.front().size = 5; },
        [](MapTile& t) { t.inner.front().category = FileCategory::caches; },
        [](MapTile& t) { t.inner.front().safety = SafetyLevel::highRisk; },
        [](MapTile& t) { t.inner.clear(); },
    };
    const std::hash<MapTile> hash;
    // Equal tiles must have equal hashes, or unordered containers would not find them.
    EXPECT_EQ(hash(base), hash(MapTile(base)));
    for (std::size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        // A fresh copy each time, so that changes do not add up and hide a field that is ignored.
        auto changed = base;
        changes[i](changed);
        EXPECT_NE(changed, base);
        // Unequal values may share a hash in general; for these fixed values a difference shows
        // that the field is mixed in.
        EXPECT_NE(hash(changed), hash(base));
    }
}

TEST(ExplorerModes, RawValuesAndTitles) {
    EXPECT_EQ(allExplorerModes, (std::array{ExplorerMode::map, ExplorerMode::list}));
    for (const auto& [mode, raw, name] :
         {std::tuple{ExplorerMode::map, "map", "Map"}, std::tuple{ExplorerMode::list, "list", "List"}}) {
        EXPECT_EQ(rawValue(mode), raw);
        EXPECT_EQ(explorerModeFromRawValue(raw), mode);
        EXPECT_EQ(title(mode), name);
    }
    // Raw values are matched with their case, so a title is not accepted in place of one.
    EXPECT_EQ(explorerModeFromRawValue("Map"), std::nullopt);
}

} // namespace
} // namespace sorvik
