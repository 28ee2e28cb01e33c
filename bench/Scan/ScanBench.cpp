// The whole scan against the bare system calls: the scan engine on 8 threads fills a scan tree from
// the generated tree of about 1,000,000 entries, classifying every node (no small files folded, so
// that each entry is a node), and in alternating rounds the bare getdents64 + statx walk on 8
// threads stores nothing. Prints the median times, their ratio and the growth of the process's
// peak memory per node during a scan.
#include "GeneratedTree/GeneratedTree.hpp"
#include "GeneratedTree/ParallelWalk.hpp"
#include "SorvikClassification/ClassificationEngine.hpp"
#include "SorvikClassification/RuleCatalog.hpp"
#include "SorvikScanner/AncestorContextResolver.hpp"
#include "SorvikScanner/BulkFileEnumerator.hpp"
#include "SorvikScanner/ScanEngine.hpp"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace sorvik {
namespace {

using namespace sorvik::bench;

constexpr int rounds = 7;
constexpr double timeBar = 1.3;
constexpr double memoryBar = 150;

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
    engine.run({{.nodeID = NodeID::root,
                 .path = root,
                 .location = classifier.location(root),
                 .kind = context.kind,
                 .classification = context.classification,
                 .inherited = context.inherited,
                 .inheritedFromPath = context.inheritedFromPath,
                 .parentMarkers = context.parentMarkers,
                 .identity = context.identity}});
    Scanned scanned{.seconds = seconds(start),
                    .processorSeconds = processorSeconds() - startProcessor,
                    .nodes = tree.nodeCount(),
                    .peakGrowth = peakResident() - before,
                    .finished = tree.isFinished()};
    return scanned;
}

double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + std::ssize(values) / 2, values.end());
    return values[values.size() / 2];
}

} // namespace
} // namespace sorvik

int main() {
    using namespace sorvik;
    prepareTree();
    // The home folder is the tree's root, so that home-anchored rules are tried as in a home scan.
    const ClassificationEngine classifier(treeRoot().string(), RuleCatalog::builtIn());
    const BulkFileEnumerator enumerator;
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
              << (memory <= memoryBar ? "met" : "MISSED") << ")\n";
}
