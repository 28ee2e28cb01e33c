// The whole scan against the bare system calls: the scan engine on 8 threads fills a scan tree from
// the generated tree of about 1,000,000 entries, classifying every node (no small files folded, so
// that each entry is a node), and in alternating rounds the bare getdents64 + statx walk on 8
// threads stores nothing. Prints the median times, their ratio and the growth of the process's
// peak memory per node during a scan. Then the scan as the application runs it, through the scan
// coordinator into an SQLite store in a temporary folder with the periodic saves and the final
// write, and the restore of that session, each against the same walk; "--scan-only" skips those.
#include "GeneratedTree/GeneratedTree.hpp"
#include "GeneratedTree/ParallelWalk.hpp"
#include "SorvikClassification/ClassificationEngine.hpp"
#include "SorvikClassification/RuleCatalog.hpp"
#include "SorvikPersistence/SQLiteStore.hpp"
#include "SorvikScanner/AncestorContextResolver.hpp"
#include "SorvikScanner/BulkFileEnumerator.hpp"
#include "SorvikScanner/ScanCoordinator.hpp"
#include "SorvikScanner/ScanEngine.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace sorvik {
namespace {

using namespace sorvik::bench;

constexpr int rounds = 7;
constexpr int persistedRounds = 3;
constexpr double timeBar = 1.3;
constexpr double persistedBar = 2.5;
constexpr double memoryBar = 150;
constexpr auto persistInterval = std::chrono::seconds(2);

// Processor time of the whole process, user and system: less disturbed than the elapsed time when
// other programs share the processors.
double processorSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The process's peak resident memory, in bytes.
std::int64_t peakResident() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:"))
            return std::stoll(line.substr(6)) * 1024;
    return 0;
}

// Lets the peak start again from the memory in use now.
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct Scanned {
    double seconds = 0;
    double processorSeconds = 0;
    std::size_t nodes = 0;
    std::int64_t peakGrowth = 0;
    bool finished = false;
};

Scanned scanOnce(const ClassificationEngine& classifier, const FileEnumerator& enumerator) {
    const auto root = treeRoot().string();
    const auto now = Date::now();
    const auto context = AncestorContextResolver(classifier, enumerator).rootContext(root, now);
    ScanConfiguration configuration;
    configuration.maximumConcurrency = walkThreads;
    configuration.homeDirectory = classifier.homeDirectory();
    resetPeak();
    const auto before = peakResident();
    const auto start = std::chrono::steady_clock::now();
    const auto startProcessor = processorSeconds();
    ScanTree tree(root, context.classification, context.modified);
    IssueCollector issues(IssueCollector::defaultSamplesPerKind);
    ScanEngine engine(tree, classifier, configuration, enumerator, issues, now);
    engine.run({context.workItem(classifier, root)});
    Scanned scanned{.seconds = seconds(start),
                    .processorSeconds = processorSeconds() - startProcessor,
                    .nodes = tree.nodeCount(),
                    .peakGrowth = peakResident() - before,
                    .finished = tree.isFinished()};
    return scanned;
}

struct Persisted {
    double scanSeconds = 0;
    double restoreSeconds = 0;
    std::size_t nodes = 0;
    std::size_t restoredNodes = 0;
    bool stored = false; // completed, with no failed write
};

// A scan as the application runs it, from prepareScan until run returns, into a new database; then
// the restore of its session from the reopened database.
Persisted persistOnce(const ClassificationEngine& classifier,
                      const std::shared_ptr<const FileEnumerator>& enumerator) {
    FixtureBuilder data("ScanBench");
    const auto database = data.path("data/Sorvik.sqlite");
    const auto scope =
        ScanScope::make(ScanScopeKind::custom, treeRoot().string(), std::nullopt, false, false, {}, 0);
    Persisted persisted;
    Uuid id;
    {
        const ScanCoordinator coordinator(std::make_shared<SQLiteStore>(database), classifier, enumerator,
                                          MetadataCollector(), persistInterval, walkThreads);
        const auto start = std::chrono::steady_clock::now();
        const auto run = coordinator.prepareScan(scope, std::nullopt, Date::now());
        const auto result = run->run();
        persisted.scanSeconds = seconds(start);
        persisted.nodes = run->tree()->nodeCount();
        persisted.stored = result.session.state == ScanSessionState::completed && !result.persistenceError;
        id = result.session.id;
    }
    const ScanCoordinator coordinator(std::make_shared<SQLiteStore>(database), classifier, enumerator,
                                      MetadataCollector(), persistInterval, walkThreads);
    const auto start = std::chrono::steady_clock::now();
    const auto restored = coordinator.restoreSession(id, Date::now());
    persisted.restoreSeconds = seconds(start);
    persisted.restoredNodes = restored ? restored->tree->nodeCount() : 0;
    return persisted;
}

double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + std::ssize(values) / 2, values.end());
    return values[values.size() / 2];
}

} // namespace
} // namespace sorvik

int main(int argc, char** argv) {
    using namespace sorvik;
    const bool scanOnly = argc > 1 && std::string_view(argv[1]) == "--scan-only";
    prepareTree();
    // The home folder is the tree's root, so that home-anchored rules are tried as in a home scan.
    const ClassificationEngine classifier(treeRoot().string(), RuleCatalog::builtIn());
    const auto shared = std::make_shared<const BulkFileEnumerator>();
    const auto& enumerator = *shared;
    walk(listBare); // fills the kernel's caches
    std::vector<double> bare, whole, bareProcessor, wholeProcessor, perNode;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        const auto walked = walk(listBare);
        bare.push_back(seconds(start));
        bareProcessor.push_back(walked.processorSeconds);
        const auto scanned = scanOnce(classifier, enumerator);
        whole.push_back(scanned.seconds);
        wholeProcessor.push_back(scanned.processorSeconds);
        perNode.push_back(static_cast<double>(scanned.peakGrowth) / static_cast<double>(scanned.nodes));
        std::cout << "round " << round + 1 << ": bare walk " << bare.back() << " s (" << walked.entries
                  << " entries), scan " << whole.back() << " s (" << scanned.nodes << " nodes"
                  << (scanned.finished ? "" : ", NOT FINISHED") << "), peak growth " << perNode.back()
                  << " B/node\n";
        if (walked.entries != entryCount || scanned.nodes != static_cast<std::size_t>(entryCount) + 1) {
            std::cout << "the walks did not see the whole tree\n";
            return 1;
        }
    }
    const double ratio = median(whole) / median(bare);
    const double memory = median(perNode);
    std::cout << "\nMedians of " << rounds << " rounds on " << walkThreads << " threads\n"
              << "bare walk " << median(bare) << " s, whole scan " << median(whole) << " s, ratio " << ratio
              << " (bar " << timeBar << ": " << (ratio <= timeBar ? "met" : "MISSED") << ")\n"
              << "processor time: bare walk " << median(bareProcessor) << " s, whole scan "
              << median(wholeProcessor) << " s, ratio " << median(wholeProcessor) / median(bareProcessor)
              << "\n"
              << "peak memory growth " << memory << " B/node (bar " << memoryBar << ": "
              << (memory <= memoryBar ? "met" : "MISSED") << ")\n\n";
    if (scanOnly)
        return 0;

    std::vector<double> persistedBare, persistedScan, restore;
    for (int round = 0; round < persistedRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        const auto walked = walk(listBare);
        persistedBare.push_back(seconds(start));
        const auto persisted = persistOnce(classifier, shared);
        persistedScan.push_back(persisted.scanSeconds);
        restore.push_back(persisted.restoreSeconds);
        std::cout << "round " << round + 1 << ": bare walk " << persistedBare.back()
                  << " s, scan into the store " << persisted.scanSeconds << " s (" << persisted.nodes
                  << " nodes" << (persisted.stored ? "" : ", NOT STORED") << "), restore "
                  << persisted.restoreSeconds << " s (" << persisted.restoredNodes << " nodes)\n";
        if (walked.entries != entryCount || !persisted.stored || persisted.restoredNodes != persisted.nodes) {
            std::cout << "the stored scan is not whole\n";
            return 1;
        }
    }
    const double bareMedian = median(persistedBare);
    const double persistedRatio = median(persistedScan) / bareMedian;
    const double restoreMedian = median(restore);
    std::cout << "\nMedians of " << persistedRounds << " rounds, saving every "
              << std::chrono::duration<double>(persistInterval).count() << " s\n"
              << "bare walk " << bareMedian << " s, scan into the store " << median(persistedScan)
              << " s, ratio " << persistedRatio << " (bar " << persistedBar << ": "
              << (persistedRatio <= persistedBar ? "met" : "MISSED") << ")\n"
              << "restore " << restoreMedian << " s against the scan without the store " << median(whole)
              << " s (bar: less: " << (restoreMedian < median(whole) ? "met" : "MISSED") << ")\n";
}
