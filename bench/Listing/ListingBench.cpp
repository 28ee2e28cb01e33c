// Walks a generated tree of about 1,000,000 entries on 8 threads, once through BulkFileEnumerator
// and once with bare getdents64 + statx calls that keep nothing, in alternating rounds, and prints
// the ratio of their median times. The tree is generated once in the temporary folder and reused.
#include "SorvikCore/UniqueFd.hpp"
#include "SorvikScanner/BulkFileEnumerator.hpp"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <condition_variable>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace sorvik {
namespace {

namespace fs = std::filesystem;

constexpr int topFolders = 100;
constexpr int foldersEach = 100;
constexpr int filesEach = 99;
constexpr int threadCount = 8;
constexpr int rounds = 11;
// 100 + 100 × 100 folders and 99 files in each of the 10,000 leaves.
constexpr std::int64_t entryCount =
    topFolders + topFolders * foldersEach + topFolders * foldersEach * filesEach;

fs::path treeRoot() {
    return fs::temp_directory_path() / "SorvikListingBench-1000000";
}

fs::path completeMarker() {
    return fs::temp_directory_path() / "SorvikListingBench-1000000.complete";
}

void generateTop(const fs::path& top) {
    fs::create_directories(top);
    for (int folder = 0; folder < foldersEach; ++folder) {
        const auto leaf = top / ("folder " + std::to_string(folder));
        fs::create_directory(leaf);
        for (int file = 0; file < filesEach; ++file) {
            const auto path = leaf / ("file-" + std::to_string(file) + (file % 3 ? ".txt" : ".data"));
            const UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
            if (!fd || ::ftruncate(fd.get(), file * 37) != 0)
                throw fs::filesystem_error("cannot create", path,
                                           std::error_code(errno, std::generic_category()));
        }
    }
}

// Generates the tree unless a complete one is already there.
void prepareTree() {
    if (fs::exists(completeMarker()))
        return;
    std::cerr << "Generating " << entryCount << " entries in " << treeRoot() << "…\n";
    fs::remove_all(treeRoot());
    std::atomic<int> next = 0;
    std::vector<std::jthread> workers;
    for (int t = 0; t < threadCount; ++t)
        workers.emplace_back([&] {
            for (int top = next++; top < topFolders; top = next++)
                generateTop(treeRoot() / ("top-" + std::to_string(top)));
        });
    workers.clear();
    UniqueFd(::open(completeMarker().c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
}

struct Folder {
    std::string path;
    std::optional<FileSystemIdentity> identity;
};

// The scan engine's shape: a last-in-first-out stack of folders shared by the workers under one
// condition variable; a worker lists a folder and pushes its subfolders.
class FolderStack {
public:
    explicit FolderStack(Folder root) { stack_.push_back(std::move(root)); }

    std::optional<Folder> pop() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !stack_.empty() || busy_ == 0; });
        if (stack_.empty())
            return std::nullopt;
        ++busy_;
        auto folder = std::move(stack_.back());
        stack_.pop_back();
        return folder;
    }

    void finish(std::vector<Folder>& found) {
        {
            const std::lock_guard lock(mutex_);
            std::move(found.begin(), found.end(), std::back_inserter(stack_));
            --busy_;
        }
        found.clear();
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Folder> stack_;
    int busy_ = 0;
};

// Lists one folder, adding its subfolders; gives the number of entries.
using ListFolder = std::function<std::int64_t(const Folder&, std::vector<Folder>&)>;

double threadSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

struct Walked {
    std::int64_t entries = 0;
    // Processor time of the workers, user and system: less disturbed than the elapsed time when
    // other programs share the processors.
    double processorSeconds = 0;
};

Walked walk(const ListFolder& list) {
    FolderStack stack({treeRoot().string(), std::nullopt});
    std::mutex mutex;
    Walked walked;
    std::vector<std::jthread> workers;
    for (int t = 0; t < threadCount; ++t)
        workers.emplace_back([&] {
            const double start = threadSeconds();
            std::vector<Folder> found;
            std::int64_t seen = 0;
            while (const auto folder = stack.pop()) {
                seen += list(*folder, found);
                stack.finish(found);
            }
            const std::lock_guard lock(mutex);
            walked.entries += seen;
            walked.processorSeconds += threadSeconds() - start;
        });
    workers.clear();
    return walked;
}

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

std::int64_t listBare(const Folder& folder, std::vector<Folder>& found) {
    thread_local std::vector<std::uint64_t> buffer(BulkFileEnumerator::defaultBufferSize /
                                                   sizeof(std::uint64_t));
    const UniqueFd fd(::open(folder.path.c_str(), O_RDONLY | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC));
    std::int64_t entries = 0;
    for (;;) {
        const auto filled = ::getdents64(fd.get(), buffer.data(), buffer.size() * sizeof(std::uint64_t));
        if (filled <= 0)
            return entries;
        const auto* bytes = reinterpret_cast<const char*>(buffer.data());
        for (std::size_t offset = 0; offset < static_cast<std::size_t>(filled);) {
            const auto& record = *reinterpret_cast<const dirent64*>(bytes + offset);
            offset += record.d_reclen;
            const char* name = record.d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            struct statx status;
            if (::statx(fd.get(), name, rawEntryStatxFlags, rawEntryStatxMask, &status) != 0)
                continue;
            ++entries;
            if (S_ISDIR(status.stx_mode))
                found.push_back({folder.path + "/" + name, std::nullopt});
        }
    }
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
