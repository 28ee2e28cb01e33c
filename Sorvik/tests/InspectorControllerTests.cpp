/*
 * Checks how the details shown for one node of a scan tree are loaded, kept and dropped. A load
 * names its node at once, and the verdict, metadata, claim root and related nodes follow when its
 * task finishes, so a test either looks between load() and waitFor() or settles first through
 * loadAndSettle(). Where a newer load, a new revision or a clear has to meet a load still under
 * way, a closed GatedRefiner holds that load until open() is called. The candidate tests at the
 * end need no load, since makeCandidate() works from an id and a tree alone.
 */
#include "ExplorerTestSupport.hpp"
#include "FuturesForTests.hpp"
#include "ListedTrees.hpp"
#include "Sorvik/Controllers/InspectorController.hpp"
#include "SorvikTestSupport/FakeApplicationInventory.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

using namespace testing;

// The verdicts come in pairs: the folder a rule matched covers its contents, and the items beneath
// carry the same rule as inherited. Claim roots lead from the second kind back to the first.
const auto coveringCaches = ruled(cacheRule, FileCategory::caches, SafetyLevel::safe,
                                  {ClassificationTraits::matchedRule, ClassificationTraits::coversContents});
const auto inheritedCaches =
    ruled(cacheRule, FileCategory::caches, SafetyLevel::safe, ClassificationTraits::inherited);
const auto buildOutput = ruled(buildRule, FileCategory::buildOutputs, SafetyLevel::safe,
                               {ClassificationTraits::matchedRule, ClassificationTraits::coversContents});
const auto inheritedBuild =
    ruled(buildRule, FileCategory::buildOutputs, SafetyLevel::safe, ClassificationTraits::inherited);

// A cache folder with its data, a build folder, loose files and a folder of small files.
std::shared_ptr<ScanTree> sampleTree() {
    // A trailing slash lists a folder; lookups through nodeAt() leave it off. The folders list no
    // bytes of their own, and notes.txt has no rule, which makes it the plain case in the tests
    // below.
    return listedTree({{"Library/Caches/com.app/", 0, coveringCaches},
                       {"Library/Caches/com.app/data.bin", 400, inheritedCaches},
                       {"Library/Caches/com.app/index.bin", 100, inheritedCaches},
                       {"Projects/tool/build/", 0, buildOutput},
                       {"Projects/tool/build/out.o", 300, inheritedBuild},
                       {"notes.txt", 50},
                       {"Small/", 0, {}, std::nullopt, 3}});
}

// Keeps the order of the nodes, so comparing the names also checks how they were ranked.
std::vector<std::string> names(const std::vector<FileNode>& nodes) {
    std::vector<std::string> found;
    for (const auto& node : nodes)
        found.push_back(node.name);
    return found;
}

// The group is known by its flag, not by a name. Throwing when there is none fails the test at
// once, where a made-up id would let it go on with the wrong node.
NodeID smallItemsOf(const ScanTree& tree, NodeID folder) {
    return tree.read([&](const ScanTreeReader& reader) {
        for (const auto child : reader.children(folder))
            if (reader.flags(child).contains(NodeFlags::smallItems))
                return child;
        throw std::logic_error("no small items");
    });
}

class Inspector : public ::testing::Test {
protected:
    InspectorController inspector{listedEngine(), std::make_shared<FakeApplicationInventory>()};
    // Built afresh for each test, so a test may remove nodes from it or put another tree in its
    // place.
    std::shared_ptr<ScanTree> tree = sampleTree();

    // Needs an id that names a node of the current tree, as a load that clears the inspector
    // leaves nothing to wait for. A failed ASSERT in here leaves only this helper and the calling
    // test runs on, which is why callers check the values again before they use them.
    void loadAndSettle(std::optional<NodeID> id, std::int64_t revision = 1) {
        inspector.load(id, tree, revision);
        ASSERT_TRUE(inspector.loadTask());
        waitFor(inspector.loadTask()->finished());
    }
};

TEST_F(Inspector, LoadShowsTheNodeItsVerdictMetadataAndClaimRoot) {
    const auto data = nodeAt(*tree, "Library/Caches/com.app/data.bin");
    QSignalSpy loading(&inspector, &InspectorController::isLoadingChanged);
    inspector.load(data, tree, 1);
    // Looked at before waitFor(): the node and its key are already there, while the verdict is
    // still to come.
    EXPECT_TRUE(inspector.isLoading());
    ASSERT_TRUE(inspector.node());
    EXPECT_EQ(inspector.node()->id, data);
    EXPECT_EQ(inspector.loadedKey(), InspectorController::loadKey(*tree, data, 1));
    EXPECT_FALSE(inspector.classification());

    waitFor(inspector.loadTask()->finished());
    EXPECT_FALSE(inspector.isLoading());
    // Once for going on and once for going off, counted from a spy made before the load began.
    EXPECT_EQ(loading.count(), 2);
    ASSERT_TRUE(inspector.classification());
    EXPECT_EQ(inspector.classification()->category(), FileCategory::caches);
    EXPECT_TRUE(inspector.metadata());
    ASSERT_TRUE(inspector.claimRoot());
    EXPECT_EQ(inspector.claimRoot()->id, nodeAt(*tree, "Library/Caches/com.app"));
    // The cache folder holds data.bin and index.bin under one rule; the node itself is left out of
    // its own related items.
    EXPECT_EQ(names(inspector.related()), std::vector<std::string>{"index.bin"});
}

TEST_F(Inspector, LoadKeyNamesTreeNodeAndRevision) {
    // Listed from the same items as the fixture's tree, so the differing keys show that a key
    // tells trees apart even when their contents are equal.
    const auto other = sampleTree();
    const auto key = InspectorController::loadKey(*tree, NodeID(7), 12);
    EXPECT_TRUE(key.ends_with("-7-12"));
    EXPECT_NE(key, InspectorController::loadKey(*other, NodeID(7), 12));
    EXPECT_NE(key, InspectorController::loadKey(*tree, NodeID(7), 13));
}

TEST_F(Inspector, ClaimRootOnlyForInheritedClassifications) {
    struct Case {
        const char* path;
        std::optional<const char*> claimRoot;
    };
    // One inspector goes through the cases in this order, so the covering folder and notes.txt are
    // loaded after nodes with a claim root and must not keep it.
    for (const auto& [path, claimRoot] :
         {Case{"Library/Caches/com.app/data.bin", "com.app"}, Case{"Projects/tool/build/out.o", "build"},
          Case{"Library/Caches/com.app", std::nullopt}, Case{"notes.txt", std::nullopt}}) {
        SCOPED_TRACE(path);
        loadAndSettle(nodeAt(*tree, path));
        // Both sides become optional strings, so a missing claim root compares equal to an
        // expected none without being dereferenced.
        EXPECT_EQ(inspector.claimRoot() ? std::optional(inspector.claimRoot()->name) : std::nullopt,
                  claimRoot ? std::optional<std::string>(*claimRoot) : std::nullopt);
    }
}

TEST_F(Inspector, RelatedAreTheLargestSiblingsUnderTheSameRule) {
    // Two of these would rank high by size but must not appear: other-rule falls under another
    // rule, and removed is taken out of the tree below.
    std::vector<ListedItem> items{{"Library/Caches/zz-own", 5000, coveringCaches},
                                  {"Library/Caches/other-rule", 9000, buildOutput},
                                  {"Library/Caches/removed", 8000, coveringCaches}};
    // The sizes run in opposite directions: c1 has 100 logical bytes and 900 on disk, c8 has 800
    // and 200. Ranked on disk, the six kept are c1 with 900 down to c6 with 400, and c7 and c8 are
    // cut off.
    for (int i = 1; i <= 8; ++i)
        items.push_back(
            {"Library/Caches/c" + std::to_string(i), i * 100, coveringCaches, std::int64_t{1000 - i * 100}});
    tree = listedTree(items);
    tree->removeNode(nodeAt(*tree, "Library/Caches/removed"));
    loadAndSettle(nodeAt(*tree, "Library/Caches/zz-own"));
    // By size on disk, which here runs against the logical size.
    EXPECT_EQ(names(inspector.related()), (std::vector<std::string>{"c1", "c2", "c3", "c4", "c5", "c6"}));
}

TEST_F(Inspector, NoRelatedItemsWithoutARuleOrAParent) {
    // The empty path stands for the root, which has no parent; notes.txt has a parent but no rule.
    for (const auto path : {"", "notes.txt"}) {
        SCOPED_TRACE(path);
        const auto id = nodeAt(*tree, path);
        const auto node = tree->node(id);
        ASSERT_TRUE(node);
        EXPECT_TRUE(tree->read([&](const ScanTreeReader& reader) {
                            return InspectorController::relatedNodes(reader, id, *node);
                        })
                        .empty());
    }
    // A rule-less node has rule-less siblings, but they are not related by a rule.
    ASSERT_EQ(tree->node(nodeAt(*tree, "Small"))->compactClassification.ruleIndex, 0);
}

TEST_F(Inspector, RepeatedLoadOfTheSameKeyChangesNothing) {
    const auto data = nodeAt(*tree, "Library/Caches/com.app/data.bin");
    inspector.load(data, tree, 1);
    const auto task = inspector.loadTask();
    // The spies are made after the first load, so they count only what the repeated one does. A
    // sum of zero means that none of the three signals was sent.
    QSignalSpy loading(&inspector, &InspectorController::isLoadingChanged);
    QSignalSpy tasks(&inspector, &InspectorController::loadTaskChanged);
    QSignalSpy nodes(&inspector, &InspectorController::nodeChanged);
    inspector.load(data, tree, 1);
    EXPECT_EQ(inspector.loadTask(), task);
    EXPECT_FALSE(task->isCancelled());
    EXPECT_EQ(loading.count() + tasks.count() + nodes.count(), 0);
    // The first load was not cancelled by the repeat, so it still delivers its verdict.
    waitFor(task->finished());
    EXPECT_TRUE(inspector.classification());
}

TEST_F(Inspector, SameNodeAtANewRevisionKeepsItsValuesUntilTheNewOnesArrive) {
    const auto data = nodeAt(*tree, "Library/Caches/com.app/data.bin");
    loadAndSettle(data, 1);
    const auto verdict = inspector.classification();
    const auto claimRoot = inspector.claimRoot();
    ASSERT_TRUE(verdict);

    const auto gate = std::make_shared<GatedRefiner>(false);
    inspector.setRefiner(gate);
    // Removing the only sibling makes the two revisions differ: related holds index.bin while the
    // old values stand and is empty once the new ones arrive.
    tree->removeNode(nodeAt(*tree, "Library/Caches/com.app/index.bin"));
    inspector.load(data, tree, 2);
    EXPECT_TRUE(inspector.isLoading());
    EXPECT_EQ(inspector.classification(), verdict);
    EXPECT_EQ(inspector.claimRoot(), claimRoot);
    EXPECT_EQ(names(inspector.related()), std::vector<std::string>{"index.bin"});

    // Until the gate opens the new load cannot finish, so the checks above surely see the old
    // values, and waiting before this call would not end.
    gate->open();
    waitFor(inspector.loadTask()->finished());
    EXPECT_FALSE(inspector.isLoading());
    EXPECT_TRUE(inspector.related().empty());
}

TEST_F(Inspector, AnotherNodeStartsEmpty) {
    loadAndSettle(nodeAt(*tree, "Library/Caches/com.app/data.bin"));
    ASSERT_TRUE(inspector.claimRoot());
    // The revision is the same but the node is not, so the old values must go at once; kept, they
    // would describe data.bin under the name of notes.txt.
    inspector.load(nodeAt(*tree, "notes.txt"), tree, 1);
    EXPECT_EQ(inspector.node()->name, "notes.txt");
    EXPECT_FALSE(inspector.classification());
    EXPECT_FALSE(inspector.metadata());
    EXPECT_FALSE(inspector.claimRoot());
    EXPECT_TRUE(inspector.related().empty());
    EXPECT_TRUE(inspector.isLoading());
    waitFor(inspector.loadTask()->finished());
}

TEST_F(Inspector, OnlyTheNewestLoadWritesWhicheverFinishesFirst) {
    const auto gate = std::make_shared<GatedRefiner>(false);
    inspector.setRefiner(gate);
    inspector.load(nodeAt(*tree, "Library/Caches/com.app/data.bin"), tree, 1);
    // Kept here because loadTask() names the newer load once that has begun.
    const auto first = inspector.loadTask();

    inspector.setRefiner(nullptr);
    loadAndSettle(nodeAt(*tree, "notes.txt"));
    EXPECT_TRUE(first->isCancelled());
    // The older load is let go only after the newer one has settled, the order in which a late
    // result could overwrite a newer one.
    gate->open();
    waitFor(first->finished());
    EXPECT_EQ(inspector.node()->name, "notes.txt");
    EXPECT_FALSE(inspector.claimRoot());
    EXPECT_TRUE(inspector.related().empty());
    ASSERT_TRUE(inspector.classification());
    EXPECT_NE(inspector.classification()->category(), FileCategory::caches);
}

TEST_F(Inspector, AnOlderLoadOfTheSameNodeNeverOverwritesANewerOne) {
    const auto data = nodeAt(*tree, "Library/Caches/com.app/data.bin");
    // Both loads are for the same node, so the id cannot tell their results apart. The held
    // refiner answers highRisk where the newer load gives safe, so a late write would show.
    const auto held = std::make_shared<GatedRefiner>(false, SafetyLevel::highRisk);
    inspector.setRefiner(held);
    inspector.load(data, tree, 1);
    const auto first = inspector.loadTask();
    // Makes sure the first load is already inside the held refiner before that refiner is taken
    // away.
    ASSERT_TRUE(held->waitUntilReached());

    inspector.setRefiner(nullptr);
    loadAndSettle(data, 2);
    ASSERT_TRUE(inspector.classification());
    EXPECT_EQ(inspector.classification()->safetyLevel(), SafetyLevel::safe);
    held->open();
    waitFor(first->finished());
    EXPECT_EQ(inspector.classification()->safetyLevel(), SafetyLevel::safe);
    EXPECT_FALSE(inspector.isLoading());
}

TEST_F(Inspector, ClearingDuringALoadLeavesItEmpty) {
    const auto gate = std::make_shared<GatedRefiner>(false);
    inspector.setRefiner(gate);
    inspector.load(nodeAt(*tree, "Library/Caches/com.app/data.bin"), tree, 1);
    const auto task = inspector.loadTask();
    inspector.clear();
    EXPECT_TRUE(task->isCancelled());
    // Lets the cancelled load run to its end, to show that it writes nothing into the cleared
    // inspector.
    gate->open();
    waitFor(task->finished());
    EXPECT_FALSE(inspector.node());
    EXPECT_FALSE(inspector.classification());
    EXPECT_FALSE(inspector.metadata());
    EXPECT_FALSE(inspector.loadedKey());
    EXPECT_FALSE(inspector.isLoading());
}

TEST_F(Inspector, MissingSelectionTreeOrNodeClears) {
    const auto data = nodeAt(*tree, "Library/Caches/com.app/data.bin");
    struct Case {
        const char* name;
        std::optional<NodeID> id;
        bool withTree;
    };
    for (const auto& [name, id, withTree] :
         {Case{"no selection", std::nullopt, true}, Case{"no tree", data, false},
          Case{"unknown node", NodeID(9999), true}}) {
        SCOPED_TRACE(name);
        // Each case starts from a filled inspector, so the emptiness checked below comes from the
        // load under test. The key is the same each time; it loads again only because the case
        // before dropped loadedKey.
        loadAndSettle(data);
        ASSERT_TRUE(inspector.node());
        inspector.load(id, withTree ? tree : nullptr, 1);
        EXPECT_FALSE(inspector.node());
        EXPECT_FALSE(inspector.classification());
        EXPECT_FALSE(inspector.loadedKey());
    }
}

TEST_F(Inspector, SmallItemsGroupsHaveNoMetadataAndNoCandidate) {
    const auto group = smallItemsOf(*tree, nodeAt(*tree, "Small"));
    loadAndSettle(group);
    EXPECT_EQ(inspector.node()->kind, NodeKind::smallItems);
    EXPECT_FALSE(inspector.metadata());
    // No candidate is made for a group of small items, for the root, or for an id the tree does
    // not hold.
    EXPECT_FALSE(inspector.makeCandidate(group, *tree));
    EXPECT_FALSE(inspector.makeCandidate(NodeID::root, *tree));
    EXPECT_FALSE(inspector.makeCandidate(NodeID(9999), *tree));
}

TEST_F(Inspector, CandidateGroupFollowsTheVerdict) {
    struct Case {
        const char* path;
        SafetyLevel safety;
        SuggestionGroup group;
    };
    // High risk outweighs the category: a build folder is a developer artifact when safe or up for
    // review, but large and important at high risk. Caches have no group of their own and follow
    // the safety level alone.
    for (const auto& [path, safety, group] :
         {Case{"Projects/tool/build", SafetyLevel::safe, SuggestionGroup::developerArtifacts},
          Case{"Projects/tool/build", SafetyLevel::reviewRequired, SuggestionGroup::developerArtifacts},
          Case{"Projects/tool/build", SafetyLevel::highRisk, SuggestionGroup::largeButImportant},
          Case{"Library/Caches/com.app", SafetyLevel::safe, SuggestionGroup::safeCleanup},
          Case{"Library/Caches/com.app", SafetyLevel::lowRisk, SuggestionGroup::safeCleanup},
          Case{"Library/Caches/com.app", SafetyLevel::reviewRequired, SuggestionGroup::reviewRecommended},
          Case{"Library/Caches/com.app", SafetyLevel::highRisk, SuggestionGroup::largeButImportant},
          Case{"notes.txt", SafetyLevel::unknown, SuggestionGroup::unknownItems}}) {
        SCOPED_TRACE(std::string(path) + " " + std::string(safetyLevelTable.name(safety)));
        const ClassificationTraits covering{ClassificationTraits::matchedRule,
                                            ClassificationTraits::coversContents};
        tree = listedTree(
            {{"Projects/tool/build/", 0, ruled(buildRule, FileCategory::buildOutputs, safety, covering)},
             {"Library/Caches/com.app/", 0, ruled(cacheRule, FileCategory::caches, safety, covering)},
             {"notes.txt", 50}});
        // The engine is given the same safety level as the tree's verdicts, so the two agree in
        // each case; the fixture's inspector has one engine for the whole test and could not
        // follow the table.
        const InspectorController judged(listedEngine(safety), std::make_shared<FakeApplicationInventory>());
        const auto candidate = judged.makeCandidate(nodeAt(*tree, path), *tree);
        ASSERT_TRUE(candidate);
        EXPECT_EQ(candidate->safetyLevel(), safety);
        EXPECT_EQ(candidate->group(), group);
    }
}

TEST_F(Inspector, CandidateCarriesTheNodesFigures) {
    const Date older(700'000'000);
    const Date newer(780'000'000);
    // The folder lists no bytes and the older date, its file 1000 bytes, 4096 on disk and the
    // newer date. The candidate for the folder must therefore show 1000, 4096 and the newer date,
    // all taken from its contents.
    tree = listedTree({{"Folder/", 0, {}, std::nullopt, 0, true, older.secondsSinceReference},
                       {"Folder/a.bin", 1000, {}, 4096, 0, true, newer.secondsSinceReference}});
    const auto folder = nodeAt(*tree, "Folder");
    const auto candidate = inspector.makeCandidate(folder, *tree);
    ASSERT_TRUE(candidate);
    EXPECT_EQ(candidate->id(), std::string(listedRoot) + "/Folder");
    EXPECT_EQ(candidate->nodeID(), folder);
    EXPECT_EQ(candidate->name(), "Folder");
    EXPECT_EQ(candidate->kind(), NodeKind::directory);
    EXPECT_EQ(candidate->allocatedBytes(), 4096);
    EXPECT_EQ(candidate->logicalBytes(), 1000);
    EXPECT_EQ(candidate->modifiedAt(), newer);
    EXPECT_EQ(candidate->duplicateGroupID(), std::nullopt);
    EXPECT_EQ(candidate->appearsActivelyUsed(), candidate->classification().appearsActivelyUsed());
}

TEST_F(Inspector, SettingTheRefinerAlwaysNotifies) {
    QSignalSpy changes(&inspector, &InspectorController::refinerChanged);
    inspector.setRefiner(nullptr);
    // Sets the value it already has, and is still announced.
    inspector.setRefiner(nullptr);
    EXPECT_EQ(changes.count(), 2);
}

} // namespace
} // namespace sorvik
