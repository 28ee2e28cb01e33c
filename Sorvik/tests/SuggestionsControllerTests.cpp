/*
 * Exercises SuggestionsController, which keeps two lists: candidates computed from a scanned tree
 * in the background, and duplicate candidates handed in from outside. Rebuild tests scan a small
 * temporary home and wait on the returned future; refiners that block at a gate let a test act
 * while a computation is under way. Sorting, totals and grouping are tested through
 * setDuplicateCandidates, which needs no scan and accepts candidates of any group. Signals are
 * counted with spies created after the set-up, so that only the calls under test are seen.
 */
#include "FuturesForTests.hpp"
#include "ReviewFixtures.hpp"
#include "Sorvik/Controllers/SuggestionsController.hpp"
#include "SorvikClassification/RuleCatalog.hpp"
#include "SorvikCore/PathUtilities.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

constexpr std::int64_t MiB = 1 << 20;

// One candidate as the tests need it; what is left out does not matter to them.
struct Item {
    std::string path;
    // The defaults put an item in the review group with one byte and middling scores, so a test
    // names only the fields it compares.
    SuggestionGroup group = SuggestionGroup::reviewRecommended;
    std::int64_t bytes = 1;
    SafetyLevel safety = SafetyLevel::reviewRequired;
    double risk = 0.5;
    double confidence = 0.5;
    FileCategory category = FileCategory::caches;
    std::optional<Date> modified = {};
};

// The name is the last component of the path, which is why tests can tell sorted entries apart by
// "a" or "b". Allocated and logical bytes are equal, so no total depends on which of the two is
// summed.
CleanupCandidate candidate(const Item& item) {
    return CleanupCandidate({.url = item.path,
                             .name = std::string(PathUtilities::lastComponent(item.path)),
                             .allocatedBytes = item.bytes,
                             .logicalBytes = item.bytes,
                             .classification = ClassificationResult({.category = item.category,
                                                                     .safetyLevel = item.safety,
                                                                     .confidence = item.confidence,
                                                                     .riskScore = item.risk}),
                             .group = item.group,
                             .modifiedAt = item.modified});
}

std::vector<CleanupCandidate> candidates(const std::vector<Item>& items) {
    std::vector<CleanupCandidate> made;
    for (const auto& item : items)
        made.push_back(candidate(item));
    return made;
}

// Takes the shared pointers that candidatesInGroup hands out, whereas paths() takes the plain
// lists the controller holds.
std::vector<std::string> names(const std::vector<std::shared_ptr<const CleanupCandidate>>& list) {
    std::vector<std::string> found;
    for (const auto& entry : list)
        found.push_back(entry->name());
    return found;
}

std::vector<std::string> paths(const std::vector<CleanupCandidate>& list) {
    std::vector<std::string> found;
    for (const auto& entry : list)
        found.push_back(entry.url());
    return found;
}

// A knowledge stand-in that holds every verdict at a gate, then passes it on unchanged.
class HeldRefiner final : public ClassificationRefiner {
public:
    // Shared, so that a test can keep the gate and open it without holding the refiner.
    std::shared_ptr<testing::Gate> gate = std::make_shared<testing::Gate>();

    const std::string& identifier() const override { return identifier_; }
    ClassificationResult refine(const ClassificationResult& base, const ClassificationContext&,
                                const ApplicationInventory*, Date) const override {
        // Blocks the thread that computes the verdict. The test's own thread must stay free to
        // open the gate, so this works only because a rebuild judges its candidates away from the
        // caller.
        gate->wait();
        return base;
    }

private:
    std::string identifier_ = "held";
};

// A knowledge stand-in that rates everything protected, which is never proposed.
class Protecting final : public ClassificationRefiner {
public:
    const std::string& identifier() const override { return identifier_; }
    ClassificationResult refine(const ClassificationResult& base, const ClassificationContext&,
                                const ApplicationInventory*, Date) const override {
        // Works on a copy of the base verdict's fields, so that everything except the safety level
        // is carried over.
        auto fields = base.fields();
        fields.safetyLevel = SafetyLevel::protected_;
        return ClassificationResult(std::move(fields));
    }

private:
    std::string identifier_ = "protecting";
};

// Owns the temporary home, an engine with the built-in rules for that home, and the controller
// under test. Members are built in this order, since the engine needs the home's path and the
// controller needs the engine.
struct SuggestionsControllerTest : ::testing::Test {
    FixtureBuilder home{"Suggestions"};
    ClassificationEngine engine{home.root().string(), RuleCatalog::builtIn()};
    SuggestionsController controller{engine, nullptr};
    std::vector<std::shared_ptr<HeldRefiner>> held;

    // Two cache folders of 3 and 2 MiB lie on either side of the minimum sizes the tests choose.
    // The 4096-byte note stays below the default minimum of 1 MiB.
    SuggestionsControllerTest() {
        home.file("Library/Caches/com.example.tool/cache.db", 3 * MiB);
        home.file("Library/Caches/com.example.other/index.db", 2 * MiB);
        home.file("Documents/notes.txt", 4096);
    }
    // Runs before the members are destroyed. A test that stops early at a failed assertion may
    // leave a refiner waiting, and opening each gate lets that rebuild finish instead of blocking
    // for good. Gates the test has opened already are opened again here.
    ~SuggestionsControllerTest() override {
        for (const auto& refiner : held)
            refiner->gate->open();
    }

    std::string cache() const { return home.path("Library/Caches/com.example.tool"); }
    // Scans the disk anew on each call, so a tree taken later knows nothing of paths removed from
    // the controller in the meantime.
    std::shared_ptr<ScanTree> tree() const { return testing::scannedTree(home.root().string(), engine); }

    // A rebuild whose verdicts wait at a gate of their own until the test opens it.
    std::pair<QFuture<void>, std::shared_ptr<testing::Gate>> heldRebuild() {
        held.push_back(std::make_shared<HeldRefiner>());
        controller.setRefiner(held.back());
        auto future = controller.rebuild(tree(), UserSettings());
        controller.setRefiner(nullptr);
        return {future, held.back()->gate};
    }
};

TEST_F(SuggestionsControllerTest, StartsEmptyShowingEveryGroupInReclaimableOrder) {
    EXPECT_TRUE(controller.candidates().empty());
    EXPECT_TRUE(controller.duplicateCandidates().empty());
    EXPECT_FALSE(controller.isComputing());
    EXPECT_EQ(controller.sortOrder(), SuggestionSortOrder::reclaimable);
    // The groups are safeCleanup, reviewRecommended, largeButImportant, developerArtifacts,
    // unknownItems and duplicates.
    EXPECT_EQ(controller.visibleGroups().size(), 6u);
    EXPECT_FALSE(controller.refiner());
}

TEST_F(SuggestionsControllerTest, ARebuildProposesTheTreesCandidatesAboveTheMinimumSize) {
    struct Case {
        std::int64_t minimum;
        std::vector<std::string> expected;
    };
    // The caches hold 3 and 2 MiB. A minimum of 1 MiB lets both through, the larger one first; 2.5
    // MiB leaves only the first; 4 MiB leaves none.
    const std::vector<Case> cases{
        {1 * MiB, {cache(), home.path("Library/Caches/com.example.other")}},
        {5 * MiB / 2, {cache()}},
        {4 * MiB, {}},
    };
    for (const auto& [minimum, expected] : cases) {
        UserSettings settings;
        settings.minimumSuggestionSize = minimum;
        // Made anew for each round, so the two signals counted below belong to one rebuild: one as
        // computing starts and one as it ends.
        QSignalSpy computing(&controller, &SuggestionsController::isComputingChanged);
        const auto future = controller.rebuild(tree(), settings);
        // The flag is already set when rebuild() returns, before any result exists, so a view
        // never sees a gap between the call and the wait.
        EXPECT_TRUE(controller.isComputing());
        testing::waitFor(future);
        EXPECT_FALSE(controller.isComputing());
        EXPECT_EQ(computing.count(), 2);
        EXPECT_EQ(paths(controller.candidates()), expected) << minimum;
        for (const auto& found : controller.candidates())
            EXPECT_EQ(found.group(), SuggestionGroup::safeCleanup) << found.url();
    }
}

TEST_F(SuggestionsControllerTest, TheOptionsFollowTheMinimumSizeAndKeepTheFixedThresholds) {
    UserSettings settings;
    settings.minimumSuggestionSize = -5;
    // A negative minimum is raised to 0 instead of being passed on. The other thresholds do not
    // come from these settings and stay as they are.
    EXPECT_EQ(SuggestionsController::options(settings),
              (SuggestionOptions{0, std::int64_t{1} << 30, 100 * MiB, std::int64_t{1} << 30, 2000}));
    EXPECT_EQ(SuggestionsController::options(UserSettings()).minimumSize, 1 * MiB);
}

TEST_F(SuggestionsControllerTest, ARunThatFindsNothingLeavesTheListEmptyAndStopsComputing) {
    // A second, empty home. An empty result must still end the computation, or a view would wait
    // for ever.
    FixtureBuilder empty{"SuggestionsEmpty"};
    testing::waitFor(controller.rebuild(testing::scannedTree(empty.root().string(), engine), UserSettings()));
    EXPECT_TRUE(controller.candidates().empty());
    EXPECT_FALSE(controller.isComputing());
}

TEST_F(SuggestionsControllerTest, TheRefinerOfTheRebuildsStartJudgesItsCandidates) {
    // Protected items are never proposed, so an empty list shows that this refiner judged the run,
    // although it was taken away before the run finished.
    controller.setRefiner(std::make_shared<Protecting>());
    auto future = controller.rebuild(tree(), UserSettings());
    // Too late for the rebuild under way.
    controller.setRefiner(nullptr);
    testing::waitFor(future);
    EXPECT_TRUE(controller.candidates().empty());

    // The same tree contents without the refiner give candidates again, which rules out that the
    // list was empty for another reason.
    testing::waitFor(controller.rebuild(tree(), UserSettings()));
    EXPECT_FALSE(controller.candidates().empty());
}

TEST_F(SuggestionsControllerTest, ARebuildWithoutATreeEmptiesTheCandidatesAndDropsTheOneUnderWay) {
    testing::waitFor(controller.rebuild(tree(), UserSettings()));
    ASSERT_FALSE(controller.candidates().empty());
    // Stands in the other list to show that a rebuild without a tree clears only the computed
    // candidates.
    controller.setDuplicateCandidates(
        candidates({{.path = "/h/copy", .group = SuggestionGroup::duplicates}}));

    auto [running, gate] = heldRebuild();
    EXPECT_TRUE(controller.isComputing());
    // The held run is still waiting at this point. The null tree has to empty the list and end the
    // computation at once, without waiting for that run.
    testing::waitFor(controller.rebuild(nullptr, UserSettings()));
    EXPECT_TRUE(controller.candidates().empty());
    EXPECT_FALSE(controller.isComputing());
    EXPECT_EQ(controller.duplicateCandidates().size(), 1u);

    // Now the dropped run finishes late. Its candidates must not reappear in the list that was
    // just emptied.
    gate->open();
    testing::waitFor(running);
    EXPECT_TRUE(controller.candidates().empty());
    EXPECT_FALSE(controller.isComputing());
}

TEST_F(SuggestionsControllerTest, AnOvertakenRebuildIsDroppedAndOnlyTheLatestEndsTheComputation) {
    // Both runs are under way at once, each at its own gate, so the test decides which one
    // finishes first.
    auto [first, firstGate] = heldRebuild();
    auto [second, secondGate] = heldRebuild();

    // The overtaken run ends first. It may neither publish its candidates nor clear the computing
    // flag, which by now belongs to the second run.
    firstGate->open();
    testing::waitFor(first);
    EXPECT_TRUE(controller.candidates().empty());
    EXPECT_TRUE(controller.isComputing());

    secondGate->open();
    testing::waitFor(second);
    EXPECT_FALSE(controller.candidates().empty());
    EXPECT_FALSE(controller.isComputing());
}

TEST_F(SuggestionsControllerTest, EachSortOrderListsAGroupItsOwnWay) {
    // The sizes, scores and dates are chosen so that each order gives a different sequence or
    // exercises a tie. b and d share a risk of 0.2, a and b a confidence of 0.6, and a and d the
    // default category. The largest item belongs to another group and must not appear in any of
    // the sequences.
    controller.setDuplicateCandidates(candidates({
        {.path = "/h/a", .bytes = 10, .risk = 0.1, .confidence = 0.6, .modified = Date{100}},
        {.path = "/h/b", .bytes = 30, .risk = 0.2, .confidence = 0.6, .category = FileCategory::logs},
        {.path = "/h/c",
         .bytes = 20,
         .risk = 0.5,
         .confidence = 0.9,
         .category = FileCategory::applications,
         .modified = Date{50}},
        {.path = "/h/d", .bytes = 40, .risk = 0.2, .confidence = 0.3},
        {.path = "/h/other", .group = SuggestionGroup::safeCleanup, .bytes = 99},
    }));
    const std::vector<std::pair<SuggestionSortOrder, std::vector<std::string>>> cases{
        // Largest first.
        {SuggestionSortOrder::reclaimable, {"d", "b", "c", "a"}},
        // Least risky first; equal risks larger first.
        {SuggestionSortOrder::risk, {"a", "d", "b", "c"}},
        // Most confident first; equal ones keep their order.
        {SuggestionSortOrder::confidence, {"c", "a", "b", "d"}},
        // By the category's name; equal names larger first.
        {SuggestionSortOrder::category, {"c", "d", "a", "b"}},
        // Oldest first; undated ones last, in their order.
        {SuggestionSortOrder::modified, {"c", "a", "b", "d"}},
    };
    for (const auto& [order, expected] : cases) {
        // The list is handed in once; only the order changes between rounds, so each sequence
        // comes from the stored list rather than from the previous sorting.
        controller.setSortOrder(order);
        EXPECT_EQ(names(controller.candidatesInGroup(SuggestionGroup::reviewRecommended)), expected)
            << rawValue(order);
    }
}

TEST_F(SuggestionsControllerTest, AnItemInsideAnotherCountsOnceAsTheOuterOne) {
    struct Case {
        std::vector<std::pair<std::string, std::int64_t>> items;
        std::int64_t expected;
    };
    // In the first case the 30 bytes of x are already part of the 100 of its parent, so the sum
    // stays 100, even though the inner item is listed first. Nesting has to be decided on whole
    // path components: Caches2 begins with Caches but is its sibling, hence 100 + 50 = 150.
    const std::vector<Case> cases{
        {{{"/h/Caches/x", 30}, {"/h/Caches", 100}}, 100},
        // A common prefix is no nesting.
        {{{"/h/Caches", 100}, {"/h/Caches2", 50}}, 150},
        // Letter case tells items apart on Linux.
        {{{"/h/Caches", 100}, {"/h/caches/x", 30}}, 130},
        {{{"/h/A", 10}, {"/h/a", 10}}, 20},
        // One item listed twice, as a suggestion and as a duplicate copy, frees its bytes once.
        {{{"/h/A", 10}, {"/h/A", 10}}, 10},
    };
    for (const auto& [items, expected] : cases) {
        std::vector<Item> made;
        for (const auto& [path, bytes] : items)
            made.push_back({.path = path, .bytes = bytes});
        controller.setDuplicateCandidates(candidates(made));
        EXPECT_EQ(controller.bytesInGroup(SuggestionGroup::reviewRecommended), expected) << items[0].first;
        EXPECT_EQ(controller.reclaimableBytes(), expected) << items[0].first;
        // No item is in this group, and an empty group sums to zero.
        EXPECT_EQ(controller.bytesInGroup(SuggestionGroup::safeCleanup), 0);
    }
}

TEST_F(SuggestionsControllerTest, TheSummariesCountTheirGroupsAndSafetyLevelsWhateverIsShown) {
    using enum SuggestionGroup;
    // The sizes are powers of two, so a total tells exactly which items went into it.
    controller.setDuplicateCandidates(candidates({
        {.path = "/h/1", .group = safeCleanup, .bytes = 1, .safety = SafetyLevel::safe},
        {.path = "/h/2", .group = reviewRecommended, .bytes = 2, .safety = SafetyLevel::reviewRequired},
        {.path = "/h/4", .group = largeButImportant, .bytes = 4, .safety = SafetyLevel::highRisk},
        {.path = "/h/8", .group = developerArtifacts, .bytes = 8, .safety = SafetyLevel::lowRisk},
        {.path = "/h/16", .group = developerArtifacts, .bytes = 16, .safety = SafetyLevel::reviewRequired},
        {.path = "/h/32", .group = unknownItems, .bytes = 32, .safety = SafetyLevel::unknown},
        {.path = "/h/64", .group = duplicates, .bytes = 64, .safety = SafetyLevel::reviewRequired},
    }));
    // Runs once with all groups visible and once with none: hiding groups affects what is listed,
    // not what is counted.
    for (const auto& shown : {controller.visibleGroups(), std::set<SuggestionGroup>{}}) {
        controller.setVisibleGroups(shown);
        // Leaves out 4 and 32: large but important items and unknown ones do not count as
        // reclaimable.
        EXPECT_EQ(controller.reclaimableBytes(), 1 + 2 + 8 + 16 + 64);
        // Only the levels safe and lowRisk count here, so the developer artifact of 16 bytes that
        // needs review is left out.
        EXPECT_EQ(controller.safeReclaimableBytes(), 1 + 8);
        // Counts by safety level and not by group: the items of 2, 4, 16, 32 and 64 bytes, which
        // are neither safe nor lowRisk.
        EXPECT_EQ(controller.needsReviewCount(), 5);
        EXPECT_EQ(controller.bytesInGroup(developerArtifacts), 8 + 16);
        EXPECT_EQ(controller.bytesInGroup(largeButImportant), 4);
    }
}

TEST_F(SuggestionsControllerTest, RemovingPathsDropsExactMatchesFromBothListsAndAlwaysNotifies) {
    testing::waitFor(controller.rebuild(tree(), UserSettings()));
    ASSERT_EQ(controller.candidates().size(), 2u);
    controller.setDuplicateCandidates(candidates({
        {.path = home.path("Documents/a.bin"), .group = SuggestionGroup::duplicates},
        {.path = home.path("Documents/b.bin"), .group = SuggestionGroup::duplicates},
    }));
    QSignalSpy engineList(&controller, &SuggestionsController::candidatesChanged);
    QSignalSpy duplicateList(&controller, &SuggestionsController::duplicateCandidatesChanged);

    // Another letter case, and a folder above a candidate: nothing goes.
    auto shouted = cache();
    // Replaces the 11 characters of "com.example", which gives a path that differs from the
    // candidate's in letter case alone.
    shouted.replace(shouted.find("com.example"), 11, "COM.EXAMPLE");
    // Matching is exact. Removing a parent folder does not take the candidates below it along, so
    // a caller has to pass each candidate's own path.
    controller.removePaths({shouted, home.path("Library/Caches")});
    EXPECT_EQ(controller.candidates().size(), 2u);
    EXPECT_EQ(controller.duplicateCandidates().size(), 2u);
    // Both lists report a change even though nothing was removed, so listeners have to cope with a
    // signal that brings no difference.
    EXPECT_EQ(engineList.count(), 1);
    EXPECT_EQ(duplicateList.count(), 1);

    // One path from each list in a single call: paths found in the other list are simply passed
    // over.
    controller.removePaths({cache(), home.path("Documents/a.bin")});
    EXPECT_EQ(paths(controller.candidates()), std::vector{home.path("Library/Caches/com.example.other")});
    EXPECT_EQ(paths(controller.duplicateCandidates()), std::vector{home.path("Documents/b.bin")});
    EXPECT_EQ(engineList.count(), 2);
}

// A rebuild may read the tree before a removal takes paths out of it: its result leaves them out
// too. The next rebuild reads the tree as it then is.
TEST_F(SuggestionsControllerTest, PathsRemovedDuringARebuildStayOutOfItsResult) {
    auto [running, gate] = heldRebuild();
    // The run is held, so the path is removed before there is a result to remove it from. The
    // controller has to remember it until the run delivers.
    controller.removePaths({cache()});
    gate->open();
    testing::waitFor(running);
    EXPECT_EQ(paths(controller.candidates()), std::vector{home.path("Library/Caches/com.example.other")});

    // The folder is still on disk and the tree is scanned anew, so it is proposed again. The
    // remembered removal must not outlast the run it was meant for.
    testing::waitFor(controller.rebuild(tree(), UserSettings()));
    EXPECT_EQ(controller.candidates().size(), 2u);
}

TEST_F(SuggestionsControllerTest, EntriesHandedOutOutliveTheListsThatReplaceThem) {
    controller.setDuplicateCandidates(candidates({
        {.path = "/h/a", .group = SuggestionGroup::duplicates},
        {.path = "/h/b", .group = SuggestionGroup::duplicates},
    }));
    // Keeps shared ownership of the entries, which is what lets them survive both the removal and
    // the replacement below.
    const auto held = controller.candidatesInGroup(SuggestionGroup::duplicates);
    controller.removePaths({"/h/a"});
    controller.setDuplicateCandidates(candidates({{.path = "/h/c", .group = SuggestionGroup::duplicates}}));
    EXPECT_EQ(names(held), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(names(controller.candidatesInGroup(SuggestionGroup::duplicates)),
              std::vector<std::string>{"c"});
}

TEST_F(SuggestionsControllerTest, SettersGivenTheValueTheyHoldStaySilentExceptTheRefiners) {
    controller.setDuplicateCandidates(candidates({{.path = "/h/x"}}));
    QSignalSpy duplicates(&controller, &SuggestionsController::duplicateCandidatesChanged);
    QSignalSpy order(&controller, &SuggestionsController::sortOrderChanged);
    QSignalSpy groups(&controller, &SuggestionsController::visibleGroupsChanged);
    QSignalSpy refiner(&controller, &SuggestionsController::refinerChanged);

    // A newly built candidate with the same contents: the lists are compared by value, not by
    // identity.
    controller.setDuplicateCandidates(candidates({{.path = "/h/x"}}));
    controller.setSortOrder(SuggestionSortOrder::reclaimable);
    controller.setVisibleGroups(controller.visibleGroups());
    // A refiner is announced on every call, even when null follows null, so two calls give two
    // signals.
    controller.setRefiner(nullptr);
    controller.setRefiner(nullptr);
    EXPECT_EQ(duplicates.count(), 0);
    EXPECT_EQ(order.count(), 0);
    EXPECT_EQ(groups.count(), 0);
    EXPECT_EQ(refiner.count(), 2);

    // Real changes do signal, which shows that the zeros above come from the comparison and not
    // from a spy that was never connected.
    controller.setSortOrder(SuggestionSortOrder::risk);
    controller.setVisibleGroups({SuggestionGroup::duplicates});
    EXPECT_EQ(order.count(), 1);
    EXPECT_EQ(groups.count(), 1);
}

TEST(SuggestionSortOrderTest, RawValuesAndTitles) {
    const std::vector<std::pair<std::string_view, QString>> expected{
        {"reclaimable", "Reclaimable Size"}, {"risk", "Risk"},
        {"confidence", "Confidence"},        {"category", "Category"},
        {"modified", "Last Modified"},
    };
    // Stops here on a mismatch, because the loop uses one index for both sequences.
    ASSERT_EQ(allSuggestionSortOrders.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(rawValue(allSuggestionSortOrders[i]), expected[i].first);
        EXPECT_EQ(title(allSuggestionSortOrders[i]), expected[i].second);
        EXPECT_EQ(suggestionSortOrderFromRawValue(expected[i].first), allSuggestionSortOrders[i]);
    }
    // Only the lower-case raw value is accepted. "Risk" is a title, and the lookup has to give
    // nothing rather than guess.
    EXPECT_FALSE(suggestionSortOrderFromRawValue("Risk"));
}

} // namespace
} // namespace sorvik
