// Times the review screen over a review of 5,000 requests for items on disk: showing it, which
// checks every item again (the bar: 200 ms), and one request removed or added again, which checks
// that one and makes the plan and the screen anew (the bar: 50 ms). Medians of several rounds,
// offscreen.
#include "Review/ManyItemReview.hpp"
#include "Sorvik/Cleanup/CleanupReviewView.hpp"
#include "Sorvik/Controllers/CleanupController.hpp"
#include "Sorvik/Controllers/ExplorerController.hpp"
#include "Sorvik/Controllers/SuggestionsController.hpp"
#include "Sorvik/Services/LinkController.hpp"
#include "Sorvik/Services/RecordingWorkspaceActions.hpp"
#include "Sorvik/tests/RecordingAppActions.hpp"
#include "SorvikClassification/ClassificationEngine.hpp"
#include "SorvikClassification/RuleCatalog.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace sorvik {
namespace {

// Writes small files, turns them into cleanup candidates and hands them to one controller, which
// the plan, show and change rounds then share. Plan rebuilds are timed first without a screen,
// then fresh screens are built over the finished plan, and last a single lasting screen follows
// removals and additions. A timestamp taken at the plan signal splits a change into planning and
// screen work. The exit status tells whether both bars were met.
constexpr int requestCount = 5000;
// Spreads the files evenly, 100 to a folder.
constexpr int folders = 50;
constexpr int showRounds = 7;
constexpr int changeRounds = 21;
constexpr double showBar = 0.2;
constexpr double changeBar = 0.05;

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Takes its own copy, since nth_element reorders the values, and needs at least one. Of 7 values
// it returns the fourth smallest; of an even number, such as the 42 screen changes, the upper of
// the two middle ones.
double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + std::ssize(values) / 2, values.end());
    return values[values.size() / 2];
}

// Lays out and draws what is in view, as the event loop does before the screen reaches the user.
void present(QWidget& view) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // Rendering into a pixmap forces the painting even when no real display shows the window.
    view.grab();
}

int run(int argc, char** argv) {
    // Has to happen before QApplication is built, which picks the platform then. A platform set by
    // the caller is kept.
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    FixtureBuilder fixture("CleanupReviewBench");
    const auto root = fixture.path("home");
    std::vector<CleanupCandidate> candidates;
    for (int index = 0; index < requestCount; ++index) {
        // Index 123 becomes tool-23/cache-123.bin.
        const auto relative = "home/Library/Caches/tool-" + std::to_string(index % folders) + "/cache-" +
                              std::to_string(index) + ".bin";
        fixture.file(relative, 16);
        candidates.push_back(bench::reviewCandidate(fixture.path(relative), index));
    }
    fixture.directory("trash");

    const auto review = bench::reviewController(root, fixture.path("trash"));
    auto& cleanup = *review;
    const ClassificationEngine engine(root, RuleCatalog::builtIn());
    SuggestionsController suggestions(engine, nullptr);
    ExplorerController explorer(engine, nullptr);
    testing::RecordingAppActions actions(explorer);
    auto workspace = std::make_shared<RecordingWorkspaceActions>();
    LinkController links(ReleaseConfiguration{}, workspace);

    auto start = std::chrono::steady_clock::now();
    cleanup.addCandidates(candidates, nullptr, root);
    const auto firstPlan = secondsSince(start);
    std::vector<double> plans;
    for (int round = 0; round < showRounds; ++round) {
        start = std::chrono::steady_clock::now();
        cleanup.rebuildPlan();
        plans.push_back(secondsSince(start));
    }
    std::printf(
        "review of %zu requests: %zu planned, %zu skipped; first plan %.1f ms, plan rebuild %.1f ms\n",
        cleanup.requests().size(), cleanup.plan()->items.size(), cleanup.plan()->skipped.size(),
        firstPlan * 1000, median(plans) * 1000);

    // Connected before any screen: the moment the new plan is stored, so that the screen's own share
    // of a change can be told from the planner's.
    auto planned = std::chrono::steady_clock::now();
    // Slots run in the order of connection, so the time is stored before a screen connected later
    // starts its own update.
    QObject::connect(&cleanup, &CleanupController::planChanged,
                     [&] { planned = std::chrono::steady_clock::now(); });

    std::vector<double> shows;
    for (int round = 0; round < showRounds; ++round) {
        start = std::chrono::steady_clock::now();
        // Construction is part of the measured time; destruction isn't, as the view dies at the
        // end of the round, after the clock was read.
        CleanupReviewView view(cleanup, suggestions, actions, workspace, links);
        view.resize(1280, 820);
        view.show();
        present(view);
        shows.push_back(secondsSince(start));
    }

    // This one view stays for all changes, so only updating is measured and not building.
    CleanupReviewView view(cleanup, suggestions, actions, workspace, links);
    view.resize(1280, 820);
    view.show();
    present(view);
    std::vector<double> removals;
    std::vector<double> additions;
    std::vector<double> screenChanges;
    for (int round = 0; round < changeRounds; ++round) {
        // Steps of 97 give 0, 97, 194 up to 1,940: 21 different requests, spread over the review.
        const auto& changed = candidates[static_cast<std::size_t>(round * 97 % requestCount)];
        start = std::chrono::steady_clock::now();
        cleanup.removePath(changed.url());
        present(view);
        removals.push_back(secondsSince(start));
        screenChanges.push_back(secondsSince(planned));
        start = std::chrono::steady_clock::now();
        // Puts back the request just removed, so the next round starts with the full number again.
        cleanup.addCandidate(changed, nullptr, root);
        present(view);
        additions.push_back(secondsSince(start));
        screenChanges.push_back(secondsSince(planned));
    }

    const auto show = median(shows);
    // The slower kind of change is held against the bar.
    const auto change = std::max(median(removals), median(additions));
    std::printf("show the review: %.1f ms (median of %d)\n", show * 1000, showRounds);
    std::printf("one request removed: %.1f ms, added: %.1f ms (medians of %d)\n", median(removals) * 1000,
                median(additions) * 1000, changeRounds);
    std::printf("the screen's share of one change, after the new plan: %.1f ms (median of %d)\n",
                median(screenChanges) * 1000, 2 * changeRounds);
    // Showing in 180 ms with changes of 60 ms still fails, since both limits must hold.
    const bool met = show <= showBar && change <= changeBar;
    std::printf("bars: show <= %.0f ms, one change <= %.0f ms: %s\n", showBar * 1000, changeBar * 1000,
                met ? "met" : "MISSED");
    return met ? 0 : 1;
}

} // namespace
} // namespace sorvik

int main(int argc, char** argv) {
    return sorvik::run(argc, argv);
}
