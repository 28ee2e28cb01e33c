/*
 * Scans small made-up trees with a fixed rule set and checks which items SuggestionEngine
 * proposes, in which group and in what order. Most tests go through the fixture's groups helper,
 * which builds a tree from paths and sizes, asks for candidates and shortens their ids to paths
 * below the home folder. The limit test reads snapshots instead, and a refiner that overrides
 * verdicts is tried on its own engine. The last test needs no tree: it adds up the bytes of
 * hand-made candidates.
 */
#include "ScannedTrees.hpp"
#include "SorvikScanner/SuggestionEngine.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

using namespace testing;

constexpr std::int64_t MiB = 1 << 20;
constexpr std::int64_t GiB = std::int64_t{1} << 30;

ClassificationRule::Fields fields(std::string id, std::vector<std::string> paths, FileCategory category,
                                  SafetyLevel safety, RuleScope scope) {
    return {.id = std::move(id),
            .priority = 500,
            .match = matching(std::move(paths)),
            .category = category,
            .safety = safety,
            .confidence = 0.9,
            .action = RecommendedAction::moveToTrash,
            .scope = scope};
}

// Rules start at priority 500, and the exceptions settle overlaps. "~/VMs/Windows/cache" matches
// both vm.cache and the second pattern of vm.image, so vm.cache is raised to 900 to win. Tests
// depend on these patterns and scopes, so a change here can move items between groups in several
// of them.
ClassificationEngine suggestionEngineRules() {
    auto fallback =
        fields("big.guess", {"~/Big/*"}, FileCategory::documents, SafetyLevel::highRisk, RuleScope::item);
    fallback.isFallback = true;
    fallback.priority = 10;
    auto downloads = fields("downloads", {"~/Downloads"}, FileCategory::downloads,
                            SafetyLevel::reviewRequired, RuleScope::container);
    downloads.prefersChildrenAsCandidates = true;
    auto quiet = fields("quiet", {"~/Quiet/*"}, FileCategory::caches, SafetyLevel::safe, RuleScope::item);
    quiet.action = RecommendedAction::ignore;
    auto logs = fields("logs.files", {}, FileCategory::logs, SafetyLevel::lowRisk, RuleScope::item);
    // No path pattern, just the extension, so a log file gets this rule wherever it lies. The
    // tests use that to place an item with a rule of its own inside folders that are otherwise
    // unknown or covered by a container.
    logs.match = matching({}, KindFilter::file, {"log"});
    logs.priority = 800;
    auto vmCache =
        fields("vm.cache", {"~/VMs/*/cache"}, FileCategory::caches, SafetyLevel::safe, RuleScope::subtree);
    vmCache.priority = 900;
    return engineWith({
        rule(std::move(logs)),
        rule(std::move(vmCache)),
        rule(fields("cache.app", {"~/Library/Caches/*"}, FileCategory::caches, SafetyLevel::safe,
                    RuleScope::subtree)),
        rule(fields("cache.shared", {"~/Shared/*"}, FileCategory::caches, SafetyLevel::safe,
                    RuleScope::container)),
        rule(fields("vm.image", {"~/VMs/*", "~/VMs/*/*"}, FileCategory::virtualMachines,
                    SafetyLevel::highRisk, RuleScope::item)),
        rule(fields("build.output", {"~/Projects/*/build"}, FileCategory::buildOutputs,
                    SafetyLevel::reviewRequired, RuleScope::subtree)),
        rule(fields("archive", {"~/Archive/*"}, FileCategory::archives, SafetyLevel::reviewRequired,
                    RuleScope::item)),
        rule(fields("trash", {"~/.Trash"}, FileCategory::trash, SafetyLevel::safe, RuleScope::subtree)),
        rule(fields("dmg", {"~/Downloads/*"}, FileCategory::oldInstallers, SafetyLevel::lowRisk,
                    RuleScope::item)),
        rule(std::move(fallback)),
        rule(std::move(downloads)),
        rule(std::move(quiet)),
    });
}

// The two unknown thresholds differ by kind: a file with no rule counts from 100 MiB, a folder
// from 1 GiB. Tests choose their sizes around these values, so a folder of 340 MiB stays open
// while its larger files are listed.
SuggestionOptions options(std::int64_t maximum = 2000) {
    return {.minimumSize = 1 * MiB,
            .largeImportantThreshold = 1 * GiB,
            .unknownFileThreshold = 100 * MiB,
            .unknownDirectoryThreshold = 1 * GiB,
            .maximumCandidates = maximum};
}

class Suggestions : public ::testing::Test {
protected:
    ClassificationEngine engine = suggestionEngineRules();
    SuggestionEngine suggestions{engine, nullptr, nullptr};

    // The pairs keep the engine's order, so comparing them with a Found checks the order as well
    // as the content. The extra character cut from the id is the slash after the home path.
    std::vector<std::pair<std::string, SuggestionGroup>> groups(const std::vector<ScannedItem>& items,
                                                                const SuggestionOptions& chosen = options()) {
        const auto tree = scannedTree(engine, std::string(home), items);
        std::vector<std::pair<std::string, SuggestionGroup>> found;
        for (const auto& candidate : suggestions.candidates(*tree, chosen, now))
            found.emplace_back(candidate.id().substr(home.size() + 1), candidate.group());
        return found;
    }
};

using Found = std::vector<std::pair<std::string, SuggestionGroup>>;

TEST_F(Suggestions, ATreeOfOnlyItsRootGivesNothing) {
    const ScanTree tree(home);
    EXPECT_TRUE(suggestions.candidates(tree, options(), now).empty());
}

// The threshold is inclusive: 100 MiB is listed and 90 MiB is not, though it is well above the 1
// MiB minimum. The folder's 340 MiB stay below the 1 GiB for unknown folders, so the files are
// judged one by one.
TEST_F(Suggestions, LargeUnclassifiedFilesAreUnknownItemsFromTheirThreshold) {
    EXPECT_EQ(
        groups(
            {{"Stuff/big.bin", 150 * MiB}, {"Stuff/middling.bin", 90 * MiB}, {"Stuff/edge.bin", 100 * MiB}}),
        (Found{{"Stuff/big.bin", SuggestionGroup::unknownItems},
               {"Stuff/edge.bin", SuggestionGroup::unknownItems}}));
}

// All three trees hold 2 GiB and 50 MiB, enough for an unknown folder. In the first nothing below
// has a rule, so the folder stands for both files. In the others a single log file, or children
// matched by the archive rule, keep it from being proposed, and the items below are listed
// instead.
TEST_F(Suggestions, AnUnknownFolderIsProposedWholeOnlyWithoutARuleBelowIt) {
    EXPECT_EQ(groups({{"Mystery/a.bin", 2 * GiB}, {"Mystery/b.bin", 50 * MiB}}),
              (Found{{"Mystery", SuggestionGroup::unknownItems}}));
    EXPECT_EQ(groups({{"Mystery/a.bin", 2 * GiB}, {"Mystery/deep/x.log", 50 * MiB}}),
              (Found{{"Mystery/a.bin", SuggestionGroup::unknownItems},
                     {"Mystery/deep/x.log", SuggestionGroup::safeCleanup}}))
        << "a file with a rule of its own below keeps the folder open";
    EXPECT_EQ(groups({{"Archive/old.zip", 2 * GiB}, {"Archive/b.bin", 50 * MiB}}),
              (Found{{"Archive/old.zip", SuggestionGroup::reviewRecommended},
                     {"Archive/b.bin", SuggestionGroup::reviewRecommended}}));
}

// The folder holds 1536 + 1600 + 200 = 3336 MiB. Both images match the high-risk rule too and pass
// 1 GiB by themselves, yet they are not listed again, because the folder already stands for them.
// The cache has a safe rule and is still offered. In the second tree 500 MiB is too little for the
// important group, and a high-risk item does not fall back to another one.
TEST_F(Suggestions, AHighRiskItemIsLargeButImportantOnceAndSafeThingsInsideItStillCount) {
    EXPECT_EQ(groups({{"VMs/Windows/inner.img", 1536 * MiB},
                      {"VMs/Windows/other.img", 1600 * MiB},
                      {"VMs/Windows/cache/blob", 200 * MiB}}),
              (Found{{"VMs/Windows", SuggestionGroup::largeButImportant},
                     {"VMs/Windows/cache", SuggestionGroup::safeCleanup}}));
    EXPECT_EQ(groups({{"VMs/small/disk.img", 500 * MiB}}), Found{}) << "below the threshold";
}

TEST_F(Suggestions, AFallbackRuleMakesFilesButNotFoldersLargeButImportant) {
    auto noUnknownFolders = options();
    noUnknownFolders.unknownDirectoryThreshold = 100 * GiB;
    EXPECT_EQ(groups({{"Big/folder/data.bin", 3 * GiB}, {"Big/file.bin", 2 * GiB}}, noUnknownFolders),
              (Found{{"Big/folder/data.bin", SuggestionGroup::unknownItems},
                     {"Big/file.bin", SuggestionGroup::largeButImportant}}));
}

// Downloads has a rule and holds 500 MiB, but prefersChildrenAsCandidates passes the choice to its
// children, which match the dmg rule. The 300 MiB package comes first although it was given
// second, since larger items lead.
TEST_F(Suggestions, AFolderThatPrefersItsChildrenIsNeverItselfACandidate) {
    EXPECT_EQ(groups({{"Downloads/setup.dmg", 200 * MiB}, {"Downloads/tool.pkg", 300 * MiB}}),
              (Found{{"Downloads/tool.pkg", SuggestionGroup::safeCleanup},
                     {"Downloads/setup.dmg", SuggestionGroup::safeCleanup}}));
}

// With subtree scope the folder speaks for everything in it, so the blob gets no row. With
// container scope the walk goes on: the log file has its own rule and is listed beside the 700 MiB
// pool that holds it. The 500 MiB blob has none and is left out, although its size would pass the
// threshold for unknown files.
TEST_F(Suggestions, ScopeDecidesWhetherTheContentsOfACleanupFolderAreLookedAt) {
    EXPECT_EQ(groups({{"Library/Caches/com.app/blob", 500 * MiB}}),
              (Found{{"Library/Caches/com.app", SuggestionGroup::safeCleanup}}));
    EXPECT_EQ(groups({{"Shared/pool/Stuff/blob", 500 * MiB}, {"Shared/pool/Stuff/x.log", 200 * MiB}}),
              (Found{{"Shared/pool", SuggestionGroup::safeCleanup},
                     {"Shared/pool/Stuff/x.log", SuggestionGroup::safeCleanup}}))
        << "inside a container, items with a rule of their own are judged too";
}

// Both rules are marked safe and both sizes are far above the minimum, so what keeps these items
// out is the trash category in one case and the ignore action in the other.
TEST_F(Suggestions, NothingComesFromTheTrashOrFromAnIgnoredRule) {
    EXPECT_EQ(groups({{".Trash/old.iso", 4 * GiB}, {"Quiet/cache/blob", 500 * MiB}}), Found{});
}

// The rule is reviewRequired, which puts archives under reviewRecommended. For build outputs the
// category decides first.
TEST_F(Suggestions, BuildOutputsAreDeveloperArtifactsWhateverTheirReviewLevel) {
    EXPECT_EQ(groups({{"Projects/app/build/out.o", 300 * MiB}}),
              (Found{{"Projects/app/build", SuggestionGroup::developerArtifacts}}));
}

TEST_F(Suggestions, TheLimitKeepsTheLargestInWalkOrderForTies) {
    const auto tree =
        scannedTree(engine, std::string(home),
                    {{"Archive/five", 5 * GiB}, {"Archive/three-a", 3 * GiB}, {"Archive/three-b", 3 * GiB}});
    // A limit of two has to choose between the equal 3 GiB files. The test does not fix which one
    // wins by name; it requires the same one that comes second when the limit leaves room for all
    // three.
    const auto taken =
        tree->read([&](const ScanTreeReader& reader) { return suggestions.snapshots(reader, options(2)); });
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].name, "five");
    EXPECT_EQ(taken[1].allocated, 3 * GiB);
    const auto all =
        tree->read([&](const ScanTreeReader& reader) { return suggestions.snapshots(reader, options()); });
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(taken[1].name, all[1].name) << "equal sizes keep the walk's order";
    EXPECT_TRUE(
        tree->read([&](const ScanTreeReader& reader) { return suggestions.snapshots(reader, options(0)); })
            .empty());
}

// The minimum is applied before the file threshold: with that set to one byte, the 150 MiB file
// would qualify as unknown, but it falls short of 200 MiB.
TEST_F(Suggestions, ASubtreeBelowTheMinimumIsNotLookedAt) {
    auto small = options();
    small.minimumSize = 200 * MiB;
    small.unknownFileThreshold = 1;
    EXPECT_EQ(groups({{"Stuff/a.bin", 150 * MiB}, {"Other/b.bin", 250 * MiB}}, small),
              (Found{{"Other/b.bin", SuggestionGroup::unknownItems}}));
}

// A knowledge base stand-in that makes every verdict stricter in one way.
class Tightening final : public ClassificationRefiner {
public:
    Tightening(SafetyLevel safety, RecommendedAction action) : safety_(safety), action_(action) {}
    const std::string& identifier() const override { return identifier_; }
    ClassificationResult refine(const ClassificationResult& base, const ClassificationContext&,
                                const ApplicationInventory*, Date) const override {
        // Starts from a copy of the base verdict, so everything except safety and action, such as
        // the category, stays as the rules decided it.
        auto changed = base.fields();
        changed.safetyLevel = safety_;
        changed.recommendedAction = action_;
        return ClassificationResult(std::move(changed));
    }

private:
    std::string identifier_ = "knowledge";
    SafetyLevel safety_;
    RecommendedAction action_;
};

// Without a refiner this same tree yields the cache folder as safe cleanup, so the empty result
// comes from the refined verdict. The second refiner leaves the safety at safe, which shows that
// the ignore action is enough by itself.
TEST_F(Suggestions, ACleanupProposalDroppedWhenTheRefinedVerdictIsProtectedOrIgnored) {
    const auto tree = scannedTree(engine, std::string(home), {{"Library/Caches/com.app/blob", 500 * MiB}});
    for (const auto& refiner :
         {std::make_shared<Tightening>(SafetyLevel::protected_, RecommendedAction::protected_),
          std::make_shared<Tightening>(SafetyLevel::safe, RecommendedAction::ignore)}) {
        const SuggestionEngine refined(engine, nullptr, refiner);
        EXPECT_TRUE(refined.candidates(*tree, options(), now).empty());
    }
}

CleanupCandidate candidateAt(std::string path, std::int64_t bytes) {
    return CleanupCandidate({.url = std::move(path), .allocatedBytes = bytes});
}

// A candidate counts unless another one is the same path or a folder above it. So /a with 10, /a/b
// with 5 and /c with 3 give 13. The outermost wins even when it is smaller: /a/b with 20 hides
// /a/b/c with 300. Containment goes by whole path components, so /a does not hold /ab, and 1 + 2
// gives 3.
TEST(SuggestionReclaimableBytes, NestedItemsAndRepeatsCountOnceAndLetterCaseTellsPathsApart) {
    const std::vector<std::pair<std::vector<CleanupCandidate>, std::int64_t>> cases{
        {{candidateAt("/a", 10), candidateAt("/a/b", 5), candidateAt("/c", 3)}, 13},
        {{candidateAt("/a/x", 4), candidateAt("/A", 10)}, 14},
        {{candidateAt("/A/x", 4), candidateAt("/A", 10)}, 10},
        {{candidateAt("/same", 7), candidateAt("/same", 7)}, 7},
        {{candidateAt("/Same", 7), candidateAt("/same", 7)}, 14},
        {{candidateAt("/ab", 2), candidateAt("/a", 1)}, 3},
        {{candidateAt("/a/b/c/d", 1), candidateAt("/a/b", 20), candidateAt("/a/b/c", 300)}, 20},
        {{candidateAt("/a", 1), candidateAt("/", 100)}, 100},
        // Names that are not valid UTF-8, and a longer name listed before the folder that holds it.
        {{candidateAt("/\xff\xfe/x", 4), candidateAt("/\xff\xfe", 10), candidateAt("/\xff", 1)}, 11},
        {{candidateAt("/caf\u00e9/cr\u00e8me", 4), candidateAt("/caf\u00e9", 10)}, 10},
        {{}, 0},
    };
    for (const auto& [candidates, total] : cases) {
        // The pointers refer into the case's own vector, which stays unchanged while they are
        // used.
        std::vector<const CleanupCandidate*> given;
        for (const auto& candidate : candidates)
            given.push_back(&candidate);
        EXPECT_EQ(SuggestionEngine::reclaimableBytes(given), total) << candidates.size();
    }
}

} // namespace
} // namespace sorvik
