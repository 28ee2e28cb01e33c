/*
 * Walks the folders with a shared queue: run pushes the starting items and starts the workers, and
 * each worker has its own FolderScan process one folder at a time and hands the subfolders found
 * back to the queue. A worker that gets no next folder at once publishes before it waits for more.
 * A stop request and a failed step both lead to cancel, which raises a flag and closes the queue.
 */
#include "SorvikScanner/ScanEngine.hpp"

#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/SorvikLog.hpp"
#include "SorvikScanner/FolderScan.hpp"
#include "SorvikScanner/PseudoFileSystems.hpp"

#include <exception>
#include <pthread.h>

namespace sorvik {

namespace {

std::set<std::string> containerParents(std::string_view home) {
    const auto base = PathUtilities::normalize(home);
    const auto below = [&](std::string_view rest) {
        // A home of "/" adds no prefix, since "//Library/Containers" would not match byte for
        // byte; "/Users/me" gives "/Users/me/Library/Containers".
        return base == "/" ? std::string(rest) : base + std::string(rest);
    };
    return {below("/Library/Containers"), below("/Library/Group Containers")};
}

// Only a shortage of memory fails a step of the walk; the scan then ends with what it has.
template <class Step> bool succeeds(Step&& step) {
    try {
        step();
        return true;
    } catch (const std::exception& error) {
        SorvikLog::scanner.error(std::string("Scan stopped: ") + error.what());
        return false;
    }
}

} // namespace

struct ScanEngine::Worker {
    ScanEngine* engine;
    std::size_t index;
    pthread_t thread{};
};

// Members initialise in the header's order, so the later ones read the filled classifier_ and
// configuration_, not the moved-from parameters.
ScanEngine::ScanEngine(ScanTree& tree, ClassificationEngine classifier, ScanConfiguration configuration,
                       const FileEnumerator& enumerator, IssueCollector& issues, Date now)
    : tree_(tree), classifier_(std::move(classifier)), configuration_(std::move(configuration)),
      issues_(issues), enumerator_(enumerator), ownMarkerBits_(classifier_.catalog().ownMarkerBits()),
      gatedContainerParents_(containerParents(configuration_.homeDirectory)),
      pseudoDevices_(PseudoFileSystems::devices(MountTable::current())), now_(now) {}

std::string ScanEngine::workerName(std::size_t index) {
    return "Sorvik.Scanner." + std::to_string(index);
}

std::string ScanEngine::kernelThreadName(std::size_t index) {
    // The prefix takes 12 of the 15 bytes, leaving room for indexes up to 999; workerName's prefix
    // alone fills all 15.
    return "Sorvik.Scan." + std::to_string(index);
}

void ScanEngine::run(std::vector<ScanWorkItem> items, std::stop_token stop) {
    queue_.push(items);
    // If the stop was requested already, this calls cancel at once, before a worker starts.
    const std::stop_callback onStop(stop, [this] { cancel(); });

    const auto count = configuration_.maximumConcurrency < 2
                           ? std::size_t{1}
                           : static_cast<std::size_t>(configuration_.maximumConcurrency);
    std::vector<Worker> workers;
    // Each thread keeps a pointer to its element, so the vector must not reallocate while they
    // start.
    workers.reserve(count);
    pthread_attr_t attributes;
    ::pthread_attr_init(&attributes);
    ::pthread_attr_setstacksize(&attributes, workerStackSize);
    for (std::size_t i = 0; i < count; ++i) {
        auto& worker = workers.emplace_back(Worker{this, i});
        if (::pthread_create(&worker.thread, &attributes, &ScanEngine::workerMain, &worker) != 0) {
            // Out of threads: the walk goes on with those that started.
            workers.pop_back();
            break;
        }
    }
    ::pthread_attr_destroy(&attributes);
    // Without a single thread the caller walks the folders itself, on its own stack.
    if (workers.empty())
        work();
    for (auto& worker : workers)
        ::pthread_join(worker.thread, nullptr);
}

void ScanEngine::cancel() {
    cancelled_.store(true, std::memory_order_release);
    queue_.close();
}

void* ScanEngine::workerMain(void* argument) {
    const auto& worker = *static_cast<Worker*>(argument);
    ::pthread_setname_np(::pthread_self(), kernelThreadName(worker.index).c_str());
    worker.engine->work();
    return nullptr;
}

void ScanEngine::work() {
    FolderScan scan(*this);
    std::vector<ScanWorkItem> found;
    for (auto item = queue_.pop(); item;) {
        if (!succeeds([&] { scan.process(*item, found); })) {
            // Subfolders of a folder that failed part-way are dropped, and the walk ends for every
            // worker.
            found.clear();
            cancel();
        }
        item = queue_.done(found);
        if (!item) {
            // What this worker listed must not wait while it does.
            if (!succeeds([&] { scan.publish(); }))
                cancel();
            item = queue_.pop();
        }
    }
}

} // namespace sorvik
