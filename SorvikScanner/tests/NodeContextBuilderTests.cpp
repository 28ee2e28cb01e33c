/*
 * Checks how a node of a scanned tree is turned into the context that classification works from,
 * and how a verdict follows from that context. Most tests share a fixture that scans a small home
 * folder with the builder's own engine and then compare contexts with the classifications stored
 * in the tree. Inheritance, markers and unread contents are tested on trees put together by hand,
 * listing by listing. A stub refiner given to a second builder shows which context a refiner
 * receives and how its answer is merged.
 */
#include "ScannedTrees.hpp"
#include "SorvikScanner/NodeContextBuilder.hpp"

#include <gtest/gtest.h>
#include <mutex>

namespace sorvik {
namespace {

using namespace testing;
using T = ClassificationTraits;

// A knowledge base stand-in: gives a fixed judgement and remembers the context it was shown.
class StubRefiner final : public ClassificationRefiner {
public:
    // The same three values are returned for each item, so verdicts that differ do so because of
    // the base result or the merge.
    StubRefiner(FileCategory category, SafetyLevel safety, RecommendedAction action)
        : category_(category), safety_(safety), action_(action) {}

    const std::string& identifier() const override { return identifier_; }
    // Starts from the fields of the base result, so whatever is not overwritten here, such as the
    // rule identifier, passes through unchanged. It may run on a const object, hence the mutable
    // record of the context.
    ClassificationResult refine(const ClassificationResult& base, const ClassificationContext& context,
                                const ApplicationInventory*, Date) const override {
        const std::lock_guard lock(mutex_);
        // Each call replaces the record, so a test sees the latest context only.
        seen_ = context;
        auto fields = base.fields();
        fields.category = category_;
        // The base's path belongs to the base's category and is dropped together with it.
        fields.categoryPath.reset();
        fields.safetyLevel = safety_;
        fields.recommendedAction = action_;
        fields.explanation = "Known to the knowledge base.";
        return ClassificationResult(std::move(fields));
    }
    // Hands out a copy made under the lock; it is empty until refine has run once.
    std::optional<ClassificationContext> seen() const {
        const std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    std::string identifier_ = "knowledge";
    FileCategory category_;
    SafetyLevel safety_;
    RecommendedAction action_;
    // Guards seen_, and is mutable because both const methods have to lock it.
    mutable std::mutex mutex_;
    mutable std::optional<ClassificationContext> seen_;
};

class NodeContexts : public ::testing::Test {
protected:
    // Must stay above the tree: members are initialised in the order of declaration, and the
    // tree's initialiser calls the builder's classifier.
    NodeContextBuilder builder{firstEngine()};
    // Paths are relative to the home and followed by a size. The "Logs/" entry instead ends up as
    // a folder with a small items group standing for three files, which groupIn finds.
    std::unique_ptr<ScanTree> tree = scannedTree(builder.classifier(), std::string(home),
                                                 {
                                                     {"Library/Caches/com.app/data.bin", 5000},
                                                     {"Library/Caches/com.app/sub/deep.bin", 7000},
                                                     {"Library/Caches/com.app/Logs/today.txt", 300},
                                                     {"Logs/", 0, 3},
                                                     {"Stuff/notes.txt", 800},
                                                     {"Work/report.pdf", 900},
                                                 });

    // Lookups go by absolute path, so "Logs" is searched as "/Users/ann/Logs".
    NodeID id(std::string_view relative) const {
        return idOf(*tree, std::string(home) + "/" + std::string(relative));
    }
    // What the scan wrote into the tree for this node. Tests compare against it instead of
    // repeating the rule's values.
    CompactClassification stored(std::string_view relative) const {
        return storedClassification(*tree, id(relative));
    }
    // Dereferences the result unchecked, so it may be used only for nodes known to have a context;
    // tests of missing or removed nodes call the builder directly.
    ClassificationContext contextOf(std::string_view relative) const {
        return *builder.context(id(relative), *tree);
    }
    // Picks the group by its flag among the folder's children. A folder without one throws, which
    // fails the test instead of letting it go on with a wrong node.
    NodeID groupIn(std::string_view relative) const {
        const auto folder = id(relative);
        return tree->read([&](const ScanTreeReader& reader) {
            for (const auto child : reader.children(folder))
                if (reader.flags(child).contains(NodeFlags::smallItems))
                    return child;
            throw std::logic_error("no group");
        });
    }
};

TEST_F(NodeContexts, AFileInsideASubtreeRuleInheritsTheCoveringFolder) {
    const auto covering = stored("Library/Caches/com.app");
    // Precondition for the rest: the folder was matched by a rule of its own, and that rule covers
    // what lies inside.
    ASSERT_EQ(covering.traits, (T{T::matchedRule, T::coversContents, T::reproducible}));

    const auto context = contextOf("Library/Caches/com.app/data.bin");
    EXPECT_EQ(context.inherited, covering);
    EXPECT_EQ(context.inheritedFromPath, "/Users/ann/Library/Caches/com.app");
    EXPECT_EQ(context.location.path, "/Users/ann/Library/Caches/com.app/data.bin");
    EXPECT_EQ(context.name, "data.bin");
    EXPECT_EQ(context.kind, NodeKind::file);
    EXPECT_EQ(context.logicalSize, 5000);
    EXPECT_EQ(context.modified, scannedAt);
    EXPECT_FALSE(context.newestModified) << "a file has no subtree";
    EXPECT_FALSE(context.ownMarkers);
    EXPECT_EQ(context.fileCount, 1);
}

// The classification comes from the nearest folder, here "sub", while the path names the folder
// where the rule matched, "com.app". The two therefore point at different ancestors.
TEST_F(NodeContexts, AFolderThatOnlyInheritedPassesItsClassificationButNotItsPath) {
    const auto subfolder = stored("Library/Caches/com.app/sub");
    ASSERT_EQ(subfolder.traits, (T{T::inherited, T::reproducible}));
    // Without this difference the check on the inherited value would pass whichever of the two
    // folders had supplied it.
    ASSERT_NE(subfolder, stored("Library/Caches/com.app"));

    const auto context = contextOf("Library/Caches/com.app/sub/deep.bin");
    EXPECT_EQ(context.inherited, subfolder);
    EXPECT_EQ(context.inheritedFromPath, "/Users/ann/Library/Caches/com.app");
}

// "Logs" has matchedRule but not coversContents, so its classification holds for the folder alone.
// The file below it gets the one "com.app" handed down, as if "Logs" had not been matched.
TEST_F(NodeContexts, AFolderMatchedByAnItemRuleHandsDownWhatItReceived) {
    ASSERT_EQ(stored("Library/Caches/com.app/Logs").traits, (T{T::matchedRule}));
    const auto context = contextOf("Library/Caches/com.app/Logs/today.txt");
    EXPECT_EQ(context.inherited, stored("Library/Caches/com.app"));
    EXPECT_EQ(context.inheritedFromPath, "/Users/ann/Library/Caches/com.app");
}

TEST_F(NodeContexts, TheRootInheritsNothingAndHasNoParentMarkers) {
    const auto context = *builder.context(NodeID::root, *tree);
    EXPECT_FALSE(context.inherited);
    EXPECT_FALSE(context.inheritedFromPath);
    EXPECT_TRUE(context.parentMarkers.isEmpty());
    EXPECT_EQ(context.location.path, "/Users/ann");
    // Two components, "Users" and "ann", make up the home.
    EXPECT_EQ(context.location.homeComponentCount, 2);
    EXPECT_EQ(context.newestModified, scannedAt);
}

// Path, name and kind are those of the folder "Logs", whereas flags, sizes and file count are the
// group's own.
TEST_F(NodeContexts, ASmallItemsGroupIsJudgedAsItsFolder) {
    const auto group = groupIn("Logs");
    const auto context = *builder.context(group, *tree);
    EXPECT_EQ(context.location.path, "/Users/ann/Logs");
    EXPECT_EQ(context.name, "Logs");
    EXPECT_EQ(context.kind, NodeKind::directory);
    EXPECT_EQ(context.flags, NodeFlags::smallItems);
    EXPECT_EQ(context.logicalSize, 300);
    // Three files take one block of 4096 bytes each, 12288 in all, although their contents add up
    // to only 300 bytes.
    EXPECT_EQ(context.allocatedSize, 3 * 4096);
    EXPECT_EQ(context.fileCount, 3);
    EXPECT_EQ(context.newestModified, scannedAt);
}

TEST_F(NodeContexts, AMissingNodeHasNoContextNoVerdictAndNoWorkContext) {
    // Node numbers start at the root and have no gaps here, so the node count is the first number
    // not in use. Each of the three calls must answer with an empty optional.
    const NodeID missing(static_cast<std::uint32_t>(tree->nodeCount()));
    EXPECT_FALSE(builder.context(missing, *tree));
    EXPECT_FALSE(builder.classify(missing, *tree, nullptr, nullptr, now));
    EXPECT_FALSE(builder.workContext(missing, *tree));
}

// The folder's own classification and the one it received from above are kept apart: "sub" carries
// its stored value, and inherited is that of "com.app". A file has no contents to list, so it gets
// no work context.
TEST_F(NodeContexts, AWorkContextIsTheStartOfAFolderRescan) {
    const auto work = builder.workContext(id("Library/Caches/com.app/sub"), *tree);
    ASSERT_TRUE(work);
    EXPECT_EQ(work->path, "/Users/ann/Library/Caches/com.app/sub");
    EXPECT_EQ(work->kind, NodeKind::directory);
    EXPECT_EQ(work->classification, stored("Library/Caches/com.app/sub"));
    EXPECT_EQ(work->inherited, stored("Library/Caches/com.app"));
    EXPECT_EQ(work->inheritedFromPath, "/Users/ann/Library/Caches/com.app");
    EXPECT_TRUE(work->parentMarkers.isEmpty());
    EXPECT_FALSE(builder.workContext(id("Library/Caches/com.app/data.bin"), *tree)) << "a file";
}

// The id taken before the removal still leads to the node afterwards. Its context can be built and
// carries the removed flag, but a rescan cannot start from it.
TEST_F(NodeContexts, ARemovedNodeKeepsItsContextButHasNoWorkContext) {
    const auto folder = id("Library/Caches/com.app/sub");
    tree->removeNode(folder);
    EXPECT_FALSE(builder.workContext(folder, *tree));
    const auto context = builder.context(folder, *tree);
    ASSERT_TRUE(context);
    EXPECT_TRUE(context->flags.contains(NodeFlags::removed));
    EXPECT_EQ(context->inherited, stored("Library/Caches/com.app"));
}

TEST_F(NodeContexts, WithoutARefinerTheVerdictIsTheEnginesFromTheStoredClassification) {
    const auto file = id("Library/Caches/com.app/sub/deep.bin");
    const auto verdict = builder.classify(file, *tree, nullptr, nullptr, now);
    ASSERT_TRUE(verdict);
    // The file lies two levels below "com.app", and the verdict still names the rule matched
    // there.
    EXPECT_EQ(verdict->ruleIdentifier(), "cache.app");
    EXPECT_EQ(verdict->category(), FileCategory::caches);
    // Calling the engine directly with the same context and stored classification must give an
    // equal result, so the builder adds nothing of its own when it has no refiner.
    EXPECT_EQ(*verdict, builder.classifier().classify(*builder.context(file, *tree),
                                                      storedClassification(*tree, file), nullptr, now));
}

// Both ancestors cover their contents, but the nearer one, "/data/a", is a fallback without a
// matched rule. The file keeps the classification of "/data", while the path moves on to
// "/data/a".
TEST(NodeContextInheritance, ACoveringAncestorWithoutARuleChangesOnlyThePath) {
    const auto engine = firstEngine();
    const CompactClassification covering{3, FileCategory::logs, SafetyLevel::lowRisk, 60,
                                         T{T::matchedRule, T::coversContents}};
    const CompactClassification coveringWithoutRule{0, FileCategory::unknown, SafetyLevel::unknown, 20,
                                                    T{T::coversContents, T::fallback}};
    ScanTree tree("/data", covering);
    // The returned ids follow the order of the entries, so inner[0] is "a" and serves as the
    // parent of the next listing.
    const auto inner = tree.insertListing(listing(NodeID::root, {folderEntry("a", coveringWithoutRule)}));
    const auto file = tree.insertListing(listing(inner[0], {fileEntry("f")}));

    const auto context = *NodeContextBuilder(engine).context(file[0], tree);
    EXPECT_EQ(context.inherited, covering);
    EXPECT_EQ(context.inheritedFromPath, "/data/a");
}

// Markers found while listing a folder are the own markers of that folder and the parent markers
// of its children. Cargo is found in the root here, so "app" sees it as a parent marker before and
// after its own listing.
TEST(NodeContextMarkers, ParentMarkersAndOwnMarkersOnceAFolderIsListed) {
    const NodeContextBuilder builder(firstEngine());
    ScanTree tree("/Users/ann/Code");
    const auto project =
        tree.insertListing(listing(NodeID::root, {folderEntry("app")}, {}, ProjectMarkers::cargo));
    const auto pending = *builder.context(project[0], tree);
    EXPECT_EQ(pending.parentMarkers, ProjectMarkers::cargo);
    EXPECT_FALSE(pending.ownMarkers) << "a folder still waiting to be listed has found nothing yet";

    // Even an empty listing changes the state: own markers go from absent, meaning not looked yet,
    // to an empty set, meaning nothing found.
    tree.insertListing(listing(project[0], {}));
    const auto listed = *builder.context(project[0], tree);
    EXPECT_EQ(listed.ownMarkers, ProjectMarkers{}) << "listed and found none";
    EXPECT_EQ(builder.workContext(project[0], tree)->parentMarkers, ProjectMarkers::cargo);
}

// Of a folder the scan could not open nothing inside is known; of one cut short, or listed with an
// entry it could not examine, only part; one listed whole was read.
TEST(NodeContextContents, FoldersNotReadWholeHaveTheirContentsUnread) {
    const NodeContextBuilder builder(firstEngine());
    ScanTree tree("/Users/ann/Code");
    const auto folders =
        tree.insertListing(listing(NodeID::root, {folderEntry("sealed"), folderEntry("cut"),
                                                  folderEntry("examined"), folderEntry("read")}));
    tree.finishDirectory(folders[0], ScanState::inaccessible);
    tree.finishDirectory(folders[1], ScanState::partial);
    auto inPart = listing(folders[2], {});
    // The folder is listed to its end, yet one entry could not be examined, which alone makes its
    // contents partly unread.
    inPart.unexaminedFiles = 1;
    tree.insertListing(inPart);
    tree.insertListing(listing(folders[3], {}));
    struct Expected {
        NodeID folder;
        bool unread;
        bool partlyUnread;
    };
    // The root was listed whole and expects false twice, although three of its children were not:
    // the state of a child does not climb to its parent.
    for (const auto& [folder, unread, partlyUnread] :
         {Expected{folders[0], true, false}, Expected{folders[1], false, true},
          Expected{folders[2], false, true}, Expected{folders[3], false, false},
          Expected{NodeID::root, false, false}}) {
        const auto context = builder.context(folder, tree);
        EXPECT_EQ(context->contentsUnread, unread) << folder.description();
        EXPECT_EQ(context->contentsPartlyUnread, partlyUnread) << folder.description();
    }
}

struct RefinementCase {
    const char* item;
    FileCategory expectedCategory;
    SafetyLevel expectedSafety;
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Refinements : public NodeContexts, public ::testing::WithParamInterface<RefinementCase> {};

// The knowledge base calls everything an archive that is safe to remove; the guard lets it name
// what no real rule named, never lets it lower the safety, and keeps a real rule's category.
TEST_P(Refinements, TheRefinedVerdictIsMergedByTheSafetyGuard) {
    const auto refiner = std::make_shared<StubRefiner>(FileCategory::archives, SafetyLevel::safe,
                                                       RecommendedAction::moveToTrash);
    // Shares the classifier that judged the tree, so the stored classifications fit the engine
    // that reads them.
    const NodeContextBuilder refined(builder.classifier(), refiner);
    const auto& item = GetParam();
    const auto verdict = refined.classify(id(item.item), *tree, nullptr, nullptr, now);
    ASSERT_TRUE(verdict);
    EXPECT_EQ(verdict->category(), item.expectedCategory);
    EXPECT_EQ(verdict->safetyLevel(), item.expectedSafety);
    // The refiner's explanation is used in each case, even where its category or safety is not.
    EXPECT_EQ(verdict->explanation(), "Known to the knowledge base.");
}

// The stub answers alike for the three items, so the expected values differ only through what the
// rules had said before.
INSTANTIATE_TEST_SUITE_P(
    NodeContexts, Refinements,
    ::testing::Values(
        // unknown to the rules: the category is taken, a removable judgement only reaches review
        RefinementCase{"Work/report.pdf", FileCategory::archives, SafetyLevel::reviewRequired},
        // a fallback rule's guess gives way to the knowledge, its safety stays
        RefinementCase{"Stuff/notes.txt", FileCategory::archives, SafetyLevel::reviewRequired},
        // a real rule keeps its category
        RefinementCase{"Library/Caches/com.app/data.bin", FileCategory::caches, SafetyLevel::safe}));

TEST_F(NodeContexts, DeepMetadataSuppliesDownloadFactsToTheRefiner) {
    const auto refiner = std::make_shared<StubRefiner>(FileCategory::archives, SafetyLevel::safe,
                                                       RecommendedAction::moveToTrash);
    const NodeContextBuilder refined(builder.classifier(), refiner);
    DeepMetadata metadata;
    metadata.quarantineAgent = "Browser";
    metadata.downloadSources = {"https://example.org/report.pdf", "https://example.org/"};

    refined.classify(id("Work/report.pdf"), *tree, nullptr, &metadata, now);
    EXPECT_EQ(refiner->seen()->quarantineAgent, "Browser");
    EXPECT_EQ(refiner->seen()->downloadSources, metadata.downloadSources);
    EXPECT_FALSE(refiner->seen()->bundleIdentifier);

    // The second call passes no metadata and overwrites the stub's record, which shows that the
    // facts of the first call do not linger in the builder.
    refined.classify(id("Work/report.pdf"), *tree, nullptr, nullptr, now);
    EXPECT_FALSE(refiner->seen()->quarantineAgent);
    EXPECT_TRUE(refiner->seen()->downloadSources.empty());
}

} // namespace
} // namespace sorvik
