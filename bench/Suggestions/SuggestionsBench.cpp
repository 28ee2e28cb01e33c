// Times the suggestion engine on the tree of a whole scan, against the time of that scan: with the
// application's default minimum size (the bar: at most a fifth of the scan), and with no minimum at
// all, where the walk visits every node. The verdict is the realistic home's, whose files have a
// home's sizes; the regular 1,000,000-entry tree, whose files are at most 3.6 KB, is shown beside it.
#include "GeneratedTree/GeneratedTree.hpp"
#include "GeneratedTree/RealisticTree.hpp"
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
#include <string>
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

std::unique_ptr<ScanTree> scan(const std::string& root, const ClassificationEngine& classifier,
                               const FileEnumerator& enumerator, double& elapsed) {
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

// Prints the figures of the tree at `root` and tells whether the default minimum size meets the bar.
bool measure(const char* label, const std::string& root) {
    // The home folder is the tree's root, so that home-anchored rules are tried as in a home scan.
    const ClassificationEngine classifier(root, RuleCatalog::builtIn());
    const BulkFileEnumerator enumerator;
    std::vector<double> scans;
    std::unique_ptr<ScanTree> tree;
    for (int round = 0; round < rounds; ++round) {
        double elapsed = 0;
        tree = scan(root, classifier, enumerator, elapsed);
        scans.push_back(elapsed);
    }
    const auto scanTime = median(scans);
    const SuggestionEngine suggestions(classifier, nullptr, nullptr);
    std::size_t found = 0;
    const auto usual = timeSuggestions(suggestions, *tree, UserSettings().minimumSuggestionSize, found);
    std::printf("%s: scan of %zu nodes: %.3f s (median of %d)\n", label, tree->nodeCount(), scanTime, rounds);
    std::printf("%s: suggestions, default minimum size: %.4f s, %zu candidates, %.3fx the scan\n", label,
                usual, found, usual / scanTime);
    const auto everything = timeSuggestions(suggestions, *tree, 0, found);
    std::printf("%s: suggestions, no minimum size: %.4f s, %zu candidates, %.3fx the scan\n", label,
                everything, found, everything / scanTime);
    return usual <= timeBar * scanTime;
}

int run() {
    bench::prepareTree();
    bench::prepareRealisticTree();
    measure("regular tree", bench::treeRoot().string());
    const bool met = measure("realistic home", bench::realisticTreeRoot().string());
    std::printf("bar: suggestions on the realistic home <= %.1fx the scan: %s\n", timeBar,
                met ? "met" : "MISSED");
    return met ? 0 : 1;
}

} // namespace
} // namespace sorvik

int main() {
    return sorvik::run();
}
