// Times the suggestions screen over 10,000 candidates spread over every group: showing it (the bar:
// 200 ms) and listing the groups again in another sort order (the bar: 50 ms). Medians of several
// rounds, offscreen, each laid out and drawn as the event loop does before the user sees it.
#include "Sorvik/Controllers/CleanupController.hpp"
#include "Sorvik/Controllers/DuplicatesController.hpp"
#include "Sorvik/Controllers/ExplorerController.hpp"
#include "Sorvik/Controllers/ScanController.hpp"
#include "Sorvik/Controllers/SuggestionsController.hpp"
#include "Sorvik/Review/SuggestionsView.hpp"
#include "Sorvik/Services/RecordingAnnouncer.hpp"
#include "Sorvik/Services/RecordingWorkspaceActions.hpp"
#include "Sorvik/tests/RecordingAppActions.hpp"
#include "SorvikClassification/ClassificationEngine.hpp"
#include "SorvikClassification/RuleCatalog.hpp"
#include "SorvikCleanup/SimulatedTrashService.hpp"
#include "SorvikCore/InMemoryCleanupJournalRepository.hpp"
#include "SorvikCore/InMemoryFileHashCache.hpp"
#include "SorvikCore/InMemoryScanSessionRepository.hpp"
#include "SorvikScanner/BulkFileEnumerator.hpp"
#include "SorvikScanner/MetadataCollector.hpp"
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

// A finished scan of a one-file folder supplies the session, and made-up candidates are handed
// straight to the suggestions controller, so neither timing includes finding or classifying
// anything. `run` builds the controllers once and gives them to every view. Show rounds construct
// a new view each time, while sort rounds keep one view and change only the controller's order.
// Both clocks stop after `present`, so work the view puts off until its events run is counted too.
constexpr int candidateCount = 10'000;
constexpr int showRounds = 7;
constexpr int sortRounds = 21;
constexpr double showBar = 0.2;
constexpr double sortBar = 0.05;

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Takes a copy because `nth_element` reorders it, and needs at least one value. With 7 or 21
// rounds it returns the true middle, the 4th or 11th smallest; an even count would give the upper
// of the two middle values.
double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + std::ssize(values) / 2, values.end());
    return values[values.size() / 2];
}

// Varied enough that every sort order moves rows: sizes, risks, confidences, categories and dates
// differ, and some candidates carry warnings and evidence.
CleanupCandidate candidate(const std::string& root, int index) {
    constexpr auto groups = suggestionGroupTable.allCases();
    constexpr std::array categories{FileCategory::caches, FileCategory::logs,
                                    FileCategory::developerArtifacts, FileCategory::downloads,
                                    FileCategory::unknown};
    ClassificationResult::Fields verdict;
    verdict.category = categories[static_cast<std::size_t>(index) % categories.size()];
    verdict.safetyLevel = index % 4 == 0 ? SafetyLevel::reviewRequired : SafetyLevel::safe;
    // Confidence runs from 0.50 to 0.99 and repeats every 50 candidates, the risk below from 0 to
    // 0.96 every 97, so the two orders don't coincide.
    verdict.confidence = 0.5 + (index % 50) / 100.0;
    verdict.riskScore = (index % 97) / 100.0;
    verdict.explanation = "A cache the app rebuilds when it needs it again.";
    verdict.recommendedAction = RecommendedAction::moveToTrash;
    verdict.ruleIdentifier = "bench.cache";
    verdict.origin = "Tool " + std::to_string(index % 40);
    verdict.categoryPath = std::vector<std::string>{"Caches", "Tool caches"};
    // From 0 to 8 lines of evidence: candidate 8 gets eight, candidate 9 none.
    for (int line = 0; line < index % 9; ++line)
        verdict.evidence.push_back(
            {.kind = Evidence::Kind::heuristic, .summary = "Evidence line " + std::to_string(line)});
    CleanupCandidate::Fields fields;
    fields.url = root + "/Tool " + std::to_string(index % 40) + "/cache-" + std::to_string(index) + ".bin";
    fields.name = "cache-" + std::to_string(index) + ".bin";
    fields.nodeID = NodeID(static_cast<std::uint32_t>(index + 1));
    // 10,007 is prime and doesn't divide 7919, so no two of the 10,000 candidates share a size,
    // and neighbours lie far apart: index 1 gives 7920 blocks of 4096 bytes, index 2 gives 5832.
    fields.allocatedBytes = 4096 * (1 + (index * 7919) % 10'007);
    fields.logicalBytes = fields.allocatedBytes;
    fields.classification = ClassificationResult(verdict);
    fields.group = groups[static_cast<std::size_t>(index) % groups.size()];
    // Dates spread over 100,000,000 seconds, a little over three years, and wrap first at index
    // 955, which lands 16,195 seconds after the start. The product fits an `int` up to index
    // 20,505, so a much larger `candidateCount` needs a wider type here.
    fields.modifiedAt = Date::fromUnixSeconds(1'600'000'000.0 + (index * 104'729) % 100'000'000);
    fields.appearsActivelyUsed = index % 250 == 0;
    return CleanupCandidate(fields);
}

// Lays out and draws what is in view, as the event loop does before the screen reaches the user.
void present(QWidget& view) {
    // Posted events go first, since a layout request waits among them. `grab` then paints the
    // widget into a pixmap at once, so the drawing falls inside the caller's timing although the
    // image is dropped.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    view.grab();
}

int run(int argc, char** argv) {
    // Must come before `QApplication`, whose constructor picks the platform plugin. A value
    // already in the environment wins, so the bench can also run on a real display.
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    FixtureBuilder fixture("SuggestionsScreenBench");
    fixture.file("home/a.bin", 100);
    const auto root = fixture.path("home");
    fixture.directory("trash");

    const ClassificationEngine engine(root, RuleCatalog::builtIn());
    auto announcer = std::make_shared<RecordingAnnouncer>();
    const auto coordinator = std::make_shared<ScanCoordinator>(
        std::make_shared<InMemoryScanSessionRepository>(), engine, std::make_shared<BulkFileEnumerator>(),
        MetadataCollector(), std::chrono::hours(1), 2);
    ScanController scan(std::make_shared<InMemoryScanSessionRepository>(), coordinator, announcer);
    auto started = scan.startScan(ScanScope::make(ScanScopeKind::custom, root, "Home", false, false, {}, 0));
    // `exec` is never called, so this loop delivers the events queued for this thread until the
    // scan reports its end.
    while (!started.isFinished())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    SuggestionsController suggestions(engine, nullptr);
    constexpr auto groups = suggestionGroupTable.allCases();
    // Candidates cycle through all groups, so all are made visible whatever the default is.
    suggestions.setVisibleGroups({groups.begin(), groups.end()});
    DuplicatesController duplicates(std::make_shared<InMemoryFileHashCache>(), engine.catalog(), announcer);
    CleanupController cleanup(ProtectedPathPolicy(root, {}),
                              std::make_shared<SimulatedTrashService>(fixture.path("trash")),
                              std::make_shared<InMemoryCleanupJournalRepository>(), announcer);
    ExplorerController explorer(engine, nullptr);
    testing::RecordingAppActions actions(explorer);
    auto workspace = std::make_shared<RecordingWorkspaceActions>();
    std::vector<CleanupCandidate> candidates;
    for (int index = 0; index < candidateCount; ++index)
        candidates.push_back(candidate(root, index));
    suggestions.setDuplicateCandidates(std::move(candidates));
    // A finished scan may still have left no session; that ends the run with the same exit code as
    // a missed bar.
    if (!scan.session()) {
        std::printf("the scan gave no session\n");
        return 1;
    }

    const SuggestionsView::Services services{scan, suggestions, duplicates, cleanup, actions, workspace};
    std::vector<double> shows;
    for (int round = 0; round < showRounds; ++round) {
        // The clock starts before the constructor and is read before the view is destroyed, so
        // building counts and teardown doesn't.
        const auto start = std::chrono::steady_clock::now();
        SuggestionsView view(services);
        view.resize(1280, 820);
        view.show();
        present(view);
        shows.push_back(secondsSince(start));
    }

    // Drawn once before the sort rounds, so the first of them doesn't pay for the initial layout.
    SuggestionsView view(services);
    view.resize(1280, 820);
    view.show();
    present(view);
    std::printf("rows listed: %d\n", view.list().rows().rowCount());
    std::vector<double> sorts;
    for (int round = 0; round < sortRounds; ++round) {
        // Steps through the orders from the second one, so each round asks for a different order
        // than the round before, provided the table holds at least two.
        const auto order =
            allSuggestionSortOrders[static_cast<std::size_t>(round + 1) % allSuggestionSortOrders.size()];
        const auto start = std::chrono::steady_clock::now();
        suggestions.setSortOrder(order);
        present(view);
        sorts.push_back(secondsSince(start));
    }

    const auto show = median(shows);
    const auto sort = median(sorts);
    std::printf("show %d candidates: %.1f ms (median of %d)\n", candidateCount, show * 1000, showRounds);
    std::printf("re-sort: %.1f ms (median of %d)\n", sort * 1000, sortRounds);
    // Both medians are in seconds and a value equal to its bar passes; missing either one makes
    // the exit code 1.
    const bool met = show <= showBar && sort <= sortBar;
    std::printf("bars: show <= %.0f ms, re-sort <= %.0f ms: %s\n", showBar * 1000, sortBar * 1000,
                met ? "met" : "MISSED");
    return met ? 0 : 1;
}

} // namespace
} // namespace sorvik

int main(int argc, char** argv) {
    return sorvik::run(argc, argv);
}
