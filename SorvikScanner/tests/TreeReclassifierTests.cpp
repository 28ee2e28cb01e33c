/*
 * Scans a tree with one rule set, restores it from its persisted rows and reclassifies it with a
 * later set, then compares the stored classifications with what the later rules should give.
 * pendingChanges works out the changes under a read, and reclassify applies them to the tree.
 * Groups of small items are checked apart from other nodes, because they stand for several files
 * and take their verdict from their folder.
 */
#include "ScannedTrees.hpp"
#include "SorvikScanner/TreeReclassifier.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

using namespace testing;
using T = ClassificationTraits;

// An entry whose path ends in a slash is a group of small items in that folder, and its last
// number is how many files it stands for. The totals below count 4096 allocated bytes for each of
// them.
const std::vector<ScannedItem> projectItems{
    {"Projects/app/main.c", 1000},      {"Projects/app/build/out.o", 50'000},
    {"Projects/app/build/", 0, 2},      {"Projects/app/build/objs/a.o", 20'000},
    {"Projects/app/build/objs/", 0, 4}, {"Library/Caches/com.app/data.bin", 5000},
    {"Library/Caches/com.app/", 0, 2},  {"Work/", 0, 3},
};

std::vector<PersistedNode> rows(const ScanTree& tree) {
    return tree.allPersistedNodes();
}

// No row for the category gives nullopt, so a test can tell an absent category from one with a
// total.
std::optional<CategoryAggregate> aggregate(const ScanTree& tree, FileCategory category) {
    const auto all = tree.categoryAggregates();
    const auto found =
        std::find_if(all.begin(), all.end(), [&](const auto& row) { return row.category == category; });
    return found == all.end() ? std::nullopt : std::optional(*found);
}

TEST(TreeReclassifier, ATreeClassifiedByTheSameRulesIsLeftAlone) {
    const auto engine = firstEngine();
    const auto scanned = scannedTree(engine, std::string(home), projectItems);
    ScanTree restored(home, rows(*scanned));

    EXPECT_TRUE(restored
                    .read([&](const ScanTreeReader& reader) {
                        return TreeReclassifier::pendingChanges(reader, engine, now);
                    })
                    .empty());
    // The generation is compared as well as the pending list, so even a reclassification that
    // writes back equal values would be noticed if it advanced the counter.
    const auto generation = restored.generation();
    TreeReclassifier::reclassify(restored, engine, now);
    EXPECT_EQ(restored.generation(), generation);
}

class NewCatalogue : public ::testing::Test {
protected:
    // The order of these members matters: restored is built from the rows of old, so old must be
    // initialised first.
    std::unique_ptr<ScanTree> old = scannedTree(firstEngine(), std::string(home), projectItems);
    ScanTree restored{home, rows(*old)};
    ClassificationEngine later = laterEngine();

    NodeID id(std::string_view relative) const {
        return idOf(restored, std::string(home) + "/" + std::string(relative));
    }
    CompactClassification classification(std::string_view relative) const {
        return storedClassification(restored, id(relative));
    }
    // Groups are found through their folder's children by the smallItems flag. A folder without
    // one throws, so a wrong fixture fails the test instead of comparing a default value.
    CompactClassification groupClassification(std::string_view relative) const {
        const auto folder = id(relative);
        return restored.read([&](const ScanTreeReader& reader) {
            for (const auto child : reader.children(folder))
                if (reader.flags(child).contains(NodeFlags::smallItems))
                    return reader.classification(child);
            throw std::logic_error("no group");
        });
    }
};

// The folder itself carries matchedRule and a confidence of 85; what it hands down is marked
// inherited, at 80. a.o lies below objs, which has no rule of its own, so parents must be settled
// before their children for the verdict to reach it.
TEST_F(NewCatalogue, AFolderMatchedByANewSubtreeRuleHandsItDownTopDown) {
    TreeReclassifier::reclassify(restored, later, now);

    // The index is looked up in the later catalogue, since a rule's position can differ between
    // the two.
    const auto rule = *later.catalog().compactIndex("build.output");
    const auto build = classification("Projects/app/build");
    EXPECT_EQ(build, (CompactClassification{rule, FileCategory::buildOutputs, SafetyLevel::safe, 85,
                                            T{T::matchedRule, T::coversContents, T::reproducible}}));
    const CompactClassification inside{rule, FileCategory::buildOutputs, SafetyLevel::safe, 80,
                                       T{T::inherited, T::reproducible}};
    EXPECT_EQ(classification("Projects/app/build/out.o"), inside);
    EXPECT_EQ(classification("Projects/app/build/objs"), inside);
    EXPECT_EQ(classification("Projects/app/build/objs/a.o"), inside)
        << "through a folder that only inherited";
    EXPECT_EQ(classification("Projects/app/main.c"), CompactClassification::unclassified);
}

TEST_F(NewCatalogue, EveryNodeButTheGroupsGetsWhatAFreshScanWouldGive) {
    TreeReclassifier::reclassify(restored, later, now);
    const auto fresh = scannedTree(later, std::string(home), projectItems);
    for (const auto& row : rows(restored)) {
        if (row.flags.contains(NodeFlags::smallItems))
            continue;
        // Nodes are matched by path, so the comparison does not depend on both trees numbering
        // them alike.
        const auto path = *restored.path(NodeID(row.id));
        EXPECT_EQ(row.classification, storedClassification(*fresh, idOf(*fresh, path))) << path;
    }
}

// The build group becomes a copy of its folder's verdict with inherited added, so it keeps
// confidence 85 where the file out.o gets 80. The objs folder only inherited, so its group equals
// it without any addition.
TEST_F(NewCatalogue, GroupsTakeWhatTheirFolderHandsDownWhenItNamesAnotherRule) {
    const auto work = groupClassification("Work");
    TreeReclassifier::reclassify(restored, later, now);

    auto expected = classification("Projects/app/build");
    expected.traits.insert(T::inherited);
    EXPECT_EQ(groupClassification("Projects/app/build"), expected);
    EXPECT_EQ(groupClassification("Projects/app/build/objs"), classification("Projects/app/build/objs"));
    // The cache rule only moved one place down the catalogue.
    auto cache = classification("Library/Caches/com.app");
    // Classifications store the rule's position, not its id. One rule inserted earlier shifts the
    // cache rule by one, so a group left with its old index would point at a different rule.
    ASSERT_EQ(cache.ruleIndex, *firstEngine().catalog().compactIndex("cache.app") + 1);
    cache.traits.insert(T::inherited);
    EXPECT_EQ(groupClassification("Library/Caches/com.app"), cache);
    EXPECT_EQ(groupClassification("Work"), work) << "its folder hands nothing down";
}

TEST_F(NewCatalogue, ChangesMoveCategoryTotalsAndAreSavedNext) {
    // Empties the list of nodes waiting to be saved, so that the later drain holds just what
    // reclassifying touched.
    restored.drainDirtyNodes();
    ASSERT_FALSE(aggregate(restored, FileCategory::buildOutputs));
    const auto unknownBefore = *aggregate(restored, FileCategory::unknown);

    // Taken before reclassify, because afterwards these changes are no longer pending.
    const auto pending = restored.read(
        [&](const ScanTreeReader& reader) { return TreeReclassifier::pendingChanges(reader, later, now); });
    ASSERT_TRUE(std::is_sorted(pending.begin(), pending.end(),
                               [](const auto& a, const auto& b) { return a.id < b.id; }));
    TreeReclassifier::reclassify(restored, later, now);

    const auto build = *aggregate(restored, FileCategory::buildOutputs);
    // The bytes are 70,000 for the two files plus 8,192 and 16,384 for the groups, 94,576 in all.
    // The item count is the two files plus groups of two and four; the folders add nothing. The
    // same bytes must leave the unknown category.
    EXPECT_EQ(build.allocatedBytes, 50'000 + 20'000 + 2 * 4096 + 4 * 4096);
    EXPECT_EQ(build.itemCount, 2 + 2 + 4);
    EXPECT_EQ(aggregate(restored, FileCategory::unknown)->allocatedBytes,
              unknownBefore.allocatedBytes - build.allocatedBytes);

    std::vector<std::uint32_t> saved;
    for (const auto& row : restored.drainDirtyNodes())
        saved.push_back(row.id);
    std::sort(saved.begin(), saved.end());
    std::vector<std::uint32_t> changed;
    for (const auto& change : pending)
        changed.push_back(change.id.rawValue);
    EXPECT_EQ(saved, changed);
}

// Folder and group name the same rule at the same index, but the group is stricter: highRisk at 85
// against safe at 90. Copying the folder's verdict would lose that, so no change may be pending
// for the group.
TEST(TreeReclassifierGroups, AGroupOfTheSameRuleKeepsItsOwnFields) {
    const auto engine = firstEngine();
    const auto rule = *engine.catalog().compactIndex("cache.app");
    const CompactClassification cache{rule, FileCategory::caches, SafetyLevel::safe, 90,
                                      T{T::matchedRule, T::coversContents, T::reproducible}};
    const CompactClassification stricterGroup{rule, FileCategory::caches, SafetyLevel::highRisk, 85,
                                              T{T::inherited, T::reproducible}};
    // The tree is rooted at the Caches folder, so com.app can be inserted directly under the root;
    // the returned id then serves as the parent of the group.
    ScanTree tree(std::string(home) + "/Library/Caches");
    const auto folder = tree.insertListing(listing(NodeID::root, {folderEntry("com.app", cache)}));
    SmallItemsSummary group;
    group.count = 2;
    group.logicalSize = 10;
    group.allocatedSize = 8192;
    group.classification = stricterGroup;
    tree.insertListing(listing(folder[0], {}, {group}));

    const auto pending = tree.read(
        [&](const ScanTreeReader& reader) { return TreeReclassifier::pendingChanges(reader, engine, now); });
    for (const auto& change : pending)
        EXPECT_FALSE(tree.node(change.id)->flags.contains(NodeFlags::smallItems));
}

} // namespace
} // namespace sorvik
