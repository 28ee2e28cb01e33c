// Walks a generated tree of about 1,000,000 entries on 8 threads, once through BulkFileEnumerator
// and once with bare getdents64 + statx calls that keep nothing, in alternating rounds, and prints
// the ratio of their median times. The tree is generated once in the temporary folder and reused.
#include "../Shared/BareWalk.hpp"
#include "../Shared/GeneratedTree.hpp"
#include "SorvikScanner/BulkFileEnumerator.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <iostream>
#include <map>
#include <vector>

namespace sorvik {
namespace {

using namespace sorvik::bench;

constexpr int rounds = 11;

std::int64_t listWithEnumerator(const FileEnumerator& enumerator, const Folder& folder,
                                std::vector<Folder>& found) {
    std::int64_t entries = 0;
    enumerator.listDirectory(folder.path, folder.identity, [&](const RawEntry& entry) {
        ++entries;
        if (entry.type == RawEntryType::directory)
            found.push_back({folder.path + "/" + entry.name, entry.identity()});
    });
    return entries;
}

void report(benchmark::State& state, const Walked& walked) {
    if (walked.entries != entryCount)
        state.SkipWithError(("walked " + std::to_string(walked.entries) + " entries").c_str());
    state.counters["entries"] = static_cast<double>(walked.entries);
    state.counters["cpu_s"] = walked.processorSeconds;
}

void enumeratorWalk(benchmark::State& state) {
    const BulkFileEnumerator enumerator;
    for (auto _ : state)
        report(state, walk([&](const Folder& folder, std::vector<Folder>& found) {
                   return listWithEnumerator(enumerator, folder, found);
               }));
}

void bareWalk(benchmark::State& state) {
    for (auto _ : state)
        report(state, walk(listBare));
}

// Prints each round and, at the end, the median of each walk and their ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.error_occurred)
                continue;
            auto& times = times_[run.run_name.function_name];
            times.elapsed.push_back(run.real_accumulated_time / static_cast<double>(run.iterations));
            times.processor.push_back(run.counters.at("cpu_s").value);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        auto& enumerator = times_["EnumeratorWalk"];
        auto& bare = times_["BareWalk"];
        if (enumerator.elapsed.empty() || bare.elapsed.empty())
            return;
        std::cout << "\nMedians of " << rounds << " rounds (bar: elapsed ratio at most 1.10)\n";
        line("elapsed", enumerator.elapsed, bare.elapsed);
        line("processor", enumerator.processor, bare.processor);
    }

private:
    struct Times {
        std::vector<double> elapsed;
        std::vector<double> processor;
    };

    static double median(std::vector<double>& values) {
        std::nth_element(values.begin(), values.begin() + std::ssize(values) / 2, values.end());
        return values[values.size() / 2];
    }

    static void line(const char* what, std::vector<double>& enumerator, std::vector<double>& bare) {
        const double mine = median(enumerator), theirs = median(bare);
        std::cout << what << ": FileEnumerator " << mine << " s, bare " << theirs << " s, ratio "
                  << mine / theirs << "\n";
    }

    std::map<std::string, Times> times_;
};

} // namespace
} // namespace sorvik

int main(int argc, char** argv) {
    sorvik::prepareTree();
    // One untimed walk fills the kernel's caches, so both walks then read the same warm tree.
    sorvik::walk(sorvik::listBare);
    for (int round = 0; round < sorvik::rounds; ++round) {
        benchmark::RegisterBenchmark("BareWalk", sorvik::bareWalk)
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("EnumeratorWalk", sorvik::enumeratorWalk)
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    sorvik::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
