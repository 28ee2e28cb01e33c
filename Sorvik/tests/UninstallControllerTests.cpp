/*
 * Drives the uninstall controller through listing, searching, picking and ticking, over small
 * files in a fixture home. Listing and assessing finish through futures, so a test starts one,
 * checks the state in between, waits for the future and then checks the result. Two doubles hold
 * that work at a gate, which makes overlapping calls happen in a known order. Signal spies count
 * the notifications, and one announcer shared by the controllers of a test collects the spoken
 * messages.
 */
#include "FuturesForTests.hpp"
#include "ReviewFixtures.hpp"
#include "Sorvik/Controllers/UninstallController.hpp"
#include "Sorvik/Services/RecordingAnnouncer.hpp"
#include "SorvikClassification/RuleCatalog.hpp"
#include "SorvikTestSupport/FakeApplicationInventory.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/HighRiskRefiner.hpp"

#include <QSignalSpy>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>

namespace sorvik {
namespace {

// A catalogue whose list a test may change, and whose listings a test may hold at a gate.
class ListedCatalog final : public ApplicationCatalog {
public:
    // Counted before the gate, so a listing that is still held is already in the number. Atomic
    // because the test may read it while a listing runs elsewhere, and mutable because listing is
    // a const call.
    mutable std::atomic<int> listings = 0;

    explicit ListedCatalog(std::vector<InstalledApplication> list) : list_(std::move(list)) {}

    // A listing held at the gate returns this new list too, because it reads the list only after
    // its wait.
    void set(std::vector<InstalledApplication> list) {
        const std::lock_guard lock(mutex_);
        list_ = std::move(list);
    }
    // The listings from now on wait until the gate is opened.
    std::shared_ptr<testing::Gate> hold() {
        // A second call puts a new gate in place, while listings that already wait keep the one
        // they took. Whoever holds a gate must open it, or those listings never end.
        const std::lock_guard lock(mutex_);
        gate_ = std::make_shared<testing::Gate>();
        return gate_;
    }
    std::vector<InstalledApplication> installedApplications() const override {
        ++listings;
        std::shared_ptr<testing::Gate> gate;
        {
            // Only the pointer is taken under the lock. Waiting with the mutex held would block
            // set() and hold() for as long as the gate stays shut.
            const std::lock_guard lock(mutex_);
            gate = gate_;
        }
        if (gate)
            gate->wait();
        const std::lock_guard lock(mutex_);
        return list_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<InstalledApplication> list_;
    std::shared_ptr<testing::Gate> gate_;
};

// The fake inventory's answers, except that asking whether one application runs waits at a gate.
class HeldInventory final : public ApplicationInventory {
public:
    testing::Gate gate;

    explicit HeldInventory(std::string held) : held_(std::move(held)) {}

    bool isInstalled(std::string_view identifier) const override { return fake_.isInstalled(identifier); }
    // Only the held identifier waits, so an assessment of another application can overtake the one
    // that is stuck here. The comparison is exact, so the test must give the identifier in the
    // form in which it is asked.
    bool isRunning(std::string_view identifier) const override {
        if (identifier == held_)
            gate.wait();
        return fake_.isRunning(identifier);
    }
    std::optional<std::string> applicationName(std::string_view identifier) const override {
        return fake_.applicationName(identifier);
    }
    std::set<std::string> installedApplicationNames() const override {
        return fake_.installedApplicationNames();
    }
    std::optional<std::string> installedVersion(std::string_view identifier) const override {
        return fake_.installedVersion(identifier);
    }

private:
    std::string held_;
    FakeApplicationInventory fake_;
};

// The order of the members matters: home comes first because the engine and the applications below
// take their paths from it while they are initialised.
struct UninstallControllerTest : ::testing::Test {
    FixtureBuilder home{"UninstallController"};
    ClassificationEngine engine{home.root().string(), RuleCatalog::builtIn()};
    InstalledApplication tool{"com.example.tool", "Tool", "1.0", home.path("Applications/Tool.app")};
    InstalledApplication viewer{"org.example.Viewer", "Photo Viewer", "2.1",
                                home.path("Applications/Viewer.app")};
    // Has the name and bundle path of the tool but another identifier, so the files that make up
    // the tool are on disk for it as well, and yet it must end up with no items.
    InstalledApplication system{"com.apple.Tool", "Tool", std::nullopt, home.path("Applications/Tool.app")};
    std::shared_ptr<ListedCatalog> catalog = std::make_shared<ListedCatalog>(std::vector{viewer, tool});
    std::shared_ptr<RecordingAnnouncer> announcer = std::make_shared<RecordingAnnouncer>();
    std::vector<std::shared_ptr<testing::Gate>> gates;

    UninstallControllerTest() {
        // The tool gets a bundle, a cache folder named by its identifier, a cache folder that
        // bears only its name, and a preferences file. The viewer gets nothing but its bundle,
        // which is why its announcement speaks of 1 item.
        home.file("Applications/Tool.app/Contents/MacOS/tool", 8192);
        home.file("Library/Caches/com.example.tool/cache.db", 4 * 4096);
        home.file("Library/Caches/Tool/by-name.db", 3 * 4096);
        home.file("Library/Preferences/com.example.tool.plist", 4096);
        home.file("Applications/Viewer.app/Contents/MacOS/viewer", 4096);
    }
    // Lets a listing that still waits after the test body come to its end. It runs before the
    // members are destroyed, so the catalogue is still there, and it opens gates a test has opened
    // already, so a second open() must do no harm.
    ~UninstallControllerTest() override {
        for (const auto& gate : gates)
            gate->open();
    }

    // Controllers made in one test share the catalogue and the announcer, so messages from an
    // earlier controller stay in the list. Without an inventory the tool is assessed as not
    // running.
    std::unique_ptr<UninstallController>
    make(std::shared_ptr<const ApplicationInventory> inventory = nullptr) {
        return std::make_unique<UninstallController>(catalog, engine, std::move(inventory),
                                                     home.root().string(), announcer);
    }
    std::string cache() const { return home.path("Library/Caches/com.example.tool"); }
};

// Keeps the order, so comparing the result also checks how the applications are sorted.
std::vector<std::string> names(const std::vector<InstalledApplication>& applications) {
    std::vector<std::string> found;
    for (const auto& application : applications)
        found.push_back(application.name);
    return found;
}

std::vector<std::string> paths(const std::vector<UninstallItem>& items) {
    std::vector<std::string> found;
    for (const auto& item : items)
        found.push_back(item.id());
    return found;
}

// Building the controller starts no work: the catalogue is listed only on a call to loadIfNeeded()
// or reload().
TEST_F(UninstallControllerTest, StartsWithNothingListedOrPicked) {
    const auto controller = make();
    EXPECT_TRUE(controller->applications().empty());
    EXPECT_FALSE(controller->isLoading());
    EXPECT_FALSE(controller->isAssessing());
    EXPECT_FALSE(controller->selectedApplication());
    EXPECT_FALSE(controller->assessment());
    EXPECT_TRUE(controller->selection().empty());
    EXPECT_TRUE(controller->search().empty());
    EXPECT_FALSE(controller->refiner());
    EXPECT_EQ(controller->homeDirectory(), home.root().string());
    EXPECT_TRUE(controller->selectedItems().empty());
    EXPECT_EQ(controller->selectedBytes(), 0);
    EXPECT_FALSE(controller->canAddToReview());
}

TEST_F(UninstallControllerTest, LoadingIfNeededListsOnceAndNeverBesideARunningListing) {
    const auto controller = make();
    // The gate must be in place before the first call, otherwise the listing could be over before
    // isLoading() is checked.
    gates.push_back(catalog->hold());
    const auto listing = controller->loadIfNeeded();
    EXPECT_TRUE(controller->isLoading());
    const auto again = controller->loadIfNeeded();
    EXPECT_FALSE(again.isFinished()) << "a caller waits for the listing under way";

    gates.back()->open();
    // Only the second future is waited for. That the first is finished as well shows that both
    // calls hang on the same listing.
    testing::waitFor(again);
    EXPECT_TRUE(listing.isFinished());
    EXPECT_FALSE(controller->isLoading());
    EXPECT_EQ(names(controller->applications()), (std::vector<std::string>{"Photo Viewer", "Tool"}));
    // Once a list is there, the call returns a finished future and does not go back to the
    // catalogue, so the count stays at 1.
    EXPECT_TRUE(controller->loadIfNeeded().isFinished());
    EXPECT_EQ(catalog->listings, 1);
}

TEST_F(UninstallControllerTest, TheSearchMatchesNamesOrElseIdentifiersIgnoringCase) {
    const auto controller = make();
    testing::waitFor(controller->loadIfNeeded());
    // The text is trimmed before it is matched: "  tOOl\\n" becomes "tool", and one made of blanks
    // counts as no search. "example" is in neither name but in both identifiers, so both
    // applications stay, in their listed order.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
        {"", {"Photo Viewer", "Tool"}},
        {" \n\t ", {"Photo Viewer", "Tool"}},
        {"  tOOl\n", {"Tool"}},
        {"viewer", {"Photo Viewer"}},
        // Found only in the identifier.
        {"ORG.EXAMPLE", {"Photo Viewer"}},
        {"example", {"Photo Viewer", "Tool"}},
        {"editor", {}},
    };
    for (const auto& [search, expected] : cases) {
        controller->setSearch(search);
        EXPECT_EQ(names(controller->filteredApplications()), expected) << search;
    }
}

TEST_F(UninstallControllerTest, PickingAnApplicationAssessesItAndTicksTheDefaultSelection) {
    const auto controller = make();
    const auto future = controller->select(tool);
    // The pick and the assessing state are set within the call itself, before the result can
    // arrive, so a view can show progress at once.
    EXPECT_EQ(controller->selectedApplication(), tool);
    EXPECT_TRUE(controller->isAssessing());
    EXPECT_FALSE(controller->assessment());
    testing::waitFor(future);

    EXPECT_FALSE(controller->isAssessing());
    ASSERT_TRUE(controller->assessment());
    const auto& assessment = *controller->assessment();
    ASSERT_TRUE(assessment.bundle);
    EXPECT_FALSE(assessment.refusal);
    EXPECT_EQ(controller->selection(), assessment.defaultSelection());
    // Only the folder named by the identifier is ticked. The bundle, the folder that matches by
    // name and the preferences file are left to the user.
    EXPECT_EQ(paths(controller->selectedItems()), std::vector{cache()});
    const auto ticked = std::ranges::find(assessment.leftovers, cache(), &UninstallItem::id);
    ASSERT_NE(ticked, assessment.leftovers.end());
    // The sum counts the space allocated on disk, not the length of the files.
    EXPECT_EQ(controller->selectedBytes(), ticked->leftover.allocatedBytes);
    EXPECT_TRUE(controller->canAddToReview());
    EXPECT_EQ(announcer->messages(),
              QStringList{QString("%1 items belong to Tool.").arg(assessment.allItems().size())});
}

TEST_F(UninstallControllerTest, TicksFollowTheUserAndEveryToggleNotifies) {
    const auto controller = make();
    testing::waitFor(controller->select(tool));
    const auto defaults = controller->selection();
    QSignalSpy ticks(controller.get(), &UninstallController::selectionChanged);

    // The trailing slash is dropped before the lookup, so this unticks the same item instead of
    // adding a second spelling of it.
    controller->toggle(cache() + "/");
    EXPECT_TRUE(controller->selection().empty());
    EXPECT_FALSE(controller->canAddToReview());
    controller->toggle(cache());
    EXPECT_EQ(controller->selection(), defaults);
    EXPECT_EQ(ticks.count(), 2);

    controller->selectAll();
    const auto all = controller->assessment()->allItems();
    // The selected items come in the order of the assessment, not in the order of ticking, and so
    // the bundle leads them.
    EXPECT_EQ(paths(controller->selectedItems()), paths(all));
    EXPECT_EQ(controller->selectedItems().front().leftover.kind, LeftoverKind::applicationBundle);
    EXPECT_EQ(controller->selectedBytes(), controller->assessment()->totalBytes());

    controller->setSelection({});
    EXPECT_TRUE(controller->selectedItems().empty());
    // Two toggles, selectAll() and the first setSelection() make 4. Setting the empty selection
    // once more changes nothing and sends no signal.
    EXPECT_EQ(ticks.count(), 4);
    controller->setSelection({});
    EXPECT_EQ(ticks.count(), 4);
}

TEST_F(UninstallControllerTest, PickingTheSameApplicationAgainStartsItsDetailAfresh) {
    const auto controller = make();
    testing::waitFor(controller->select(tool));
    const auto defaults = controller->selection();
    controller->selectAll();
    QSignalSpy assessments(controller.get(), &UninstallController::assessmentChanged);

    const auto again = controller->select(tool);
    // The old result and its ticks go at once, so they cannot be taken for the new ones while the
    // assessment runs.
    EXPECT_FALSE(controller->assessment());
    EXPECT_TRUE(controller->selection().empty());
    testing::waitFor(again);
    EXPECT_EQ(controller->selection(), defaults);
    // One signal for clearing the old assessment and one for the arrival of the new.
    EXPECT_EQ(assessments.count(), 2);
    EXPECT_EQ(announcer->messages().size(), 2);
}

TEST_F(UninstallControllerTest, OnlyTheLatestPickIsShownAndAnnounced) {
    const auto inventory = std::make_shared<HeldInventory>("com.example.tool");
    const auto controller = make(inventory);
    const auto first = controller->select(tool);
    // The tool's assessment is still stuck at the gate here, so this wait ends only because
    // assessments can run side by side. In a queue it would never return.
    testing::waitFor(controller->select(viewer));
    EXPECT_EQ(controller->assessment()->application, viewer);
    EXPECT_FALSE(controller->isAssessing());

    inventory->gate.open();
    // The future of an overtaken pick finishes too, but its late result is dropped: it neither
    // replaces the viewer's nor is announced.
    testing::waitFor(first);
    EXPECT_EQ(controller->selectedApplication(), viewer);
    EXPECT_EQ(controller->assessment()->application, viewer);
    EXPECT_EQ(announcer->messages(), QStringList{"1 item belongs to Photo Viewer."});
}

TEST_F(UninstallControllerTest, ReloadingListsAgainThenReassessesThePickEvenWhenItIsGone) {
    const auto controller = make();
    testing::waitFor(controller->reload());
    EXPECT_EQ(controller->applications().size(), 2u);
    EXPECT_FALSE(controller->assessment());

    testing::waitFor(controller->select(tool));
    catalog->set({viewer});
    QSignalSpy assessments(controller.get(), &UninstallController::assessmentChanged);
    // This future covers both steps, the listing and the assessment that follows it, so nothing
    // more has to be waited for.
    testing::waitFor(controller->reload());
    EXPECT_EQ(names(controller->applications()), std::vector<std::string>{"Photo Viewer"});
    EXPECT_EQ(controller->selectedApplication(), tool);
    ASSERT_TRUE(controller->assessment());
    EXPECT_EQ(controller->assessment()->application, tool);
    EXPECT_EQ(assessments.count(), 2);
    // One message for the pick and one for the assessment after the reload. The listings
    // themselves are not announced.
    EXPECT_EQ(announcer->messages().size(), 2);
}

TEST_F(UninstallControllerTest, RefusedOrEmptyAssessmentsCannotGoToTheReview) {
    struct Case {
        std::string name;
        InstalledApplication application;
        std::shared_ptr<const ApplicationInventory> inventory;
        bool ticked; // keeps its default selection
    };
    const InstalledApplication ghost{"com.example.ghost", "Ghost", std::nullopt,
                                     home.path("Applications/Ghost.app")};
    // The running tool keeps its ticks and is barred only by the refusal, while the other two have
    // nothing to tick. The third tells a missing item from a refused application by using an
    // ordinary identifier without files.
    const std::vector<Case> cases{
        {"running", tool,
         std::make_shared<FakeApplicationInventory>(std::map<std::string, std::string>{},
                                                    std::set<std::string>{"com.example.tool"}),
         true},
        {"system", system, nullptr, false},
        {"nothing found", ghost, nullptr, false},
    };
    for (const auto& [name, application, inventory, ticked] : cases) {
        const auto controller = make(inventory);
        testing::waitFor(controller->select(application));
        ASSERT_TRUE(controller->assessment()) << name;
        EXPECT_EQ(controller->selection(), controller->assessment()->defaultSelection()) << name;
        EXPECT_EQ(!controller->selection().empty(), ticked) << name;
        EXPECT_EQ(controller->selectedBytes() > 0, ticked) << name;
        EXPECT_FALSE(controller->canAddToReview()) << name;
    }
    // The announcer outlives the controllers of the loop, so the first message, that of the
    // running tool, is skipped.
    EXPECT_EQ(announcer->messages().mid(1),
              (QStringList{"0 items belong to Tool.", "0 items belong to Ghost."}));
}

TEST_F(UninstallControllerTest, TheRefinerAtThePickJudgesTheItems) {
    const auto controller = make();
    QSignalSpy refiners(controller.get(), &UninstallController::refinerChanged);
    // Must come before the pick, since the refiner in place at that moment judges the items. With
    // each of them at high risk or above, none is ticked by default.
    controller->setRefiner(std::make_shared<HighRiskRefiner>());
    testing::waitFor(controller->select(tool));
    EXPECT_TRUE(controller->selection().empty());
    for (const auto& item : controller->assessment()->allItems())
        EXPECT_GE(item.safetyLevel(), SafetyLevel::highRisk) << item.id();

    controller->setRefiner(nullptr);
    controller->setRefiner(nullptr);
    // Unlike the search and the selection, the refiner notifies on each call, even when null
    // replaces null.
    EXPECT_EQ(refiners.count(), 3);
    // Clearing the refiner does not judge the present items again, so a new pick is needed to get
    // the usual ticks back.
    testing::waitFor(controller->select(tool));
    EXPECT_FALSE(controller->selection().empty());
}

TEST_F(UninstallControllerTest, AnEqualSearchTextIsStoredSilently) {
    const auto controller = make();
    QSignalSpy searches(controller.get(), &UninstallController::searchChanged);
    controller->setSearch("tool");
    controller->setSearch("tool");
    EXPECT_EQ(searches.count(), 1);
}

} // namespace
} // namespace sorvik
