// Times the suggestion engine on the tree of a whole scan of the generated 1,000,000-entry tree,
// against the time of that scan: with the application's default minimum size (the bar: at most a
// fifth of the scan), and with no minimum at all, where the walk visits every node.
#include "GeneratedTree/GeneratedTree.hpp"
#include "SorvikClassification/ClassificationEngine.hpp"
#include "SorvikClassification/RuleCatalog.hpp"
#include "SorvikCore/UserSettings.hpp"
#include "SorvikScanner/AncestorContextResolver.hpp"
#include "SorvikScanner/BulkFileEnumerator.hpp"
#include "SorvikScanner/ScanEngine.hpp"
#include "SorvikScanner/SuggestionEngine.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace sorvik {
namespace {

constexpr int rounds = 5;
constexpr double timeBar = 0.2;

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + std::ssize(values) / 2, values.end());
    return values[values.size() / 2];
}

std::unique_ptr<ScanTree> scan(const ClassificationEngine& classifier, const FileEnumerator& enumerator,
                               double& elapsed) {
    const auto root = bench::treeRoot().string();
    const auto now = Date::now();
    const auto context = AncestorContextResolver(classifier, enumerator).rootContext(root, now);
    ScanConfiguration configuration;
    configuration.maximumConcurrency = 8;
    configuration.homeDirectory = classifier.homeDirectory();
    const auto start = std::chrono::steady_clock::now();
    auto tree = std::make_unique<ScanTree>(root, context.classification, context.modified);
    IssueCollector issues(IssueCollector::defaultSamplesPerKind);
    ScanEngine engine(*tree, classifier, configuration, enumerator, issues, now);
    engine.run({context.workItem(classifier, root)});
    elapsed = secondsSince(start);
    return tree;
}

// The options the suggestions controller passes, with the given minimum size.
SuggestionOptions options(std::int64_t minimumSize) {
    return {.minimumSize = minimumSize,
            .largeImportantThreshold = std::int64_t{1} << 30,
            .unknownFileThreshold = 100 << 20,
            .unknownDirectoryThreshold = std::int64_t{1} << 30,
            .maximumCandidates = 2000};
}

double timeSuggestions(const SuggestionEngine& suggestions, const ScanTree& tree, std::int64_t minimumSize,
                       std::size_t& found) {
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        found = suggestions.candidates(tree, options(minimumSize), Date::now()).size();
        times.push_back(secondsSince(start));
    }
    return median(times);
}

int run() {
    bench::prepareTree();
    // The home folder is the tree's root, so that home-anchored rules are tried as in a home scan.
    const ClassificationEngine classifier(bench::treeRoot().string(), RuleCatalog::builtIn());
    const BulkFileEnumerator enumerator;
    std::vector<double> scans;
    std::unique_ptr<ScanTree> tree;
    for (int round = 0; round < rounds; ++round) {
        double elapsed = 0;
        tree = scan(classifier, enumerator, elapsed);
        scans.push_back(elapsed);
    }
    const auto scanTime = median(scans);
    const SuggestionEngine suggestions(classifier, nullptr, nullptr);
    std::size_t found = 0;
    const auto usual = timeSuggestions(suggestions, *tree, UserSettings().minimumSuggestionSize, found);
    std::printf("scan of %zu nodes: %.3f s (median of %d)\n", tree->nodeCount(), scanTime, rounds);
    std::printf("suggestions, default minimum size: %.4f s, %zu candidates, %.3fx the scan\n", usual, found,
                usual / scanTime);
    const auto everything = timeSuggestions(suggestions, *tree, 0, found);
    std::printf("suggestions, no minimum size: %.4f s, %zu candidates, %.3fx the scan\n", everything, found,
                everything / scanTime);
    const bool met = usual <= timeBar * scanTime;
    std::printf("bar: suggestions <= %.1fx the scan: %s\n", timeBar, met ? "met" : "MISSED");
    return met ? 0 : 1;
}

} // namespace
} // namespace sorvik

int main() {
    return sorvik::run();
}
