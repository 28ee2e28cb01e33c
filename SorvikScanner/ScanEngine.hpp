// Fills a scan tree by walking a folder hierarchy on worker threads of its own: each worker takes
// the most recently found folder from a shared stack, lists and classifies it, inserts it into the
// tree and pushes the subfolders to descend. One engine serves one scan or rescan.
#pragma once

#include "SorvikClassification/ClassificationEngine.hpp"
#include "SorvikCore/CacheLine.hpp"
#include "SorvikCore/Date.hpp"
#include "SorvikCore/ProjectMarkers.hpp"
#include "SorvikCore/ScanTree.hpp"
#include "SorvikScanner/FileEnumerator.hpp"
#include "SorvikScanner/IssueCollector.hpp"
#include "SorvikScanner/LockedValue.hpp"
#include "SorvikScanner/ScanConfiguration.hpp"
#include "SorvikScanner/ScanWorkItem.hpp"
#include "SorvikScanner/ScanWorkQueue.hpp"
#include "SorvikScanner/SizeCalculator.hpp"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <set>
#include <stop_token>
#include <string>
#include <unordered_set>
#include <vector>

namespace sorvik {

// The tree, the enumerator and the issue collector outlive the engine. Every lock the engine takes
// (the queue's, its box of the current folder, the size calculator's, the issue collector's) is a
// leaf lock, none held while another one or the tree's is taken.
class ScanEngine {
public:
    // Worker threads get stacks of this size.
    static constexpr std::size_t workerStackSize = std::size_t{2} << 20;

    ScanEngine(ScanTree& tree, ClassificationEngine classifier, ScanConfiguration configuration,
               const FileEnumerator& enumerator, IssueCollector& issues, Date now);
    ScanEngine(const ScanEngine&) = delete;
    ScanEngine& operator=(const ScanEngine&) = delete;

    // Walks from the items (a scan root, or the one folder of a rescan) on the configured number of
    // worker threads and returns once every one of them has stopped. A stop request cancels the
    // walk. Called once per engine; never fails: problems become issues and node states. Unfinished
    // folders are left pending for the caller to settle.
    void run(std::vector<ScanWorkItem> items, std::stop_token stop = {});
    // Ends the walk: folders being listed are finished, waiting ones are dropped. From any thread,
    // any number of times, before or during a run.
    void cancel();

    bool cancelled() const { return cancelled_.load(std::memory_order_acquire); }
    // The folder most recently started by any worker; empty before the first.
    std::string current() const { return current_.get(); }
    std::int64_t listedDirectories() const { return listedDirectories_.load(std::memory_order_relaxed); }

    ScanTree& tree() const { return tree_; }
    const ClassificationEngine& classifier() const { return classifier_; }
    const ScanConfiguration& configuration() const { return configuration_; }
    IssueCollector& issues() const { return issues_; }

    // The engine's name of worker i ("Sorvik.Scanner.<i>"); the kernel, which keeps at most 15
    // bytes, knows the thread as kernelThreadName(i) ("Sorvik.Scan.<i>").
    static std::string workerName(std::size_t index);
    static std::string kernelThreadName(std::size_t index);

private:
    friend class FolderScan;

    struct Worker;
    static void* workerMain(void* worker);
    void work();

    ScanTree& tree_;
    const ClassificationEngine classifier_;
    const ScanConfiguration configuration_;
    IssueCollector& issues_;
    const FileEnumerator& enumerator_;
    SizeCalculator sizes_;
    // What every worker writes for every folder lies on cache lines of its own, away from what they
    // only read: a line that one processor writes is taken from all the others that hold it.
    alignas(cacheLineSize) ScanWorkQueue<ScanWorkItem> queue_;
    alignas(cacheLineSize) LockedValue<std::string> current_;
    alignas(cacheLineSize) std::atomic<std::int64_t> listedDirectories_{0};
    // Read for every folder by every worker, and written once at most.
    alignas(cacheLineSize) std::atomic<bool> cancelled_{false};
    const ProjectMarkers ownMarkerBits_;
    // The folders whose subfolders are other applications' containers, matched byte for byte.
    const std::set<std::string> gatedContainerParents_;
    // Devices of the pseudo file systems mounted when the engine was made.
    const std::unordered_set<std::uint64_t> pseudoDevices_;
    const Date now_;
};

} // namespace sorvik
