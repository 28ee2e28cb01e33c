// What the review controllers' tests share: fixture folders scanned into trees as the application
// scans them, waiting on the event loop, and a gate that holds background work until a test opens it.
#pragma once

#include "FuturesForTests.hpp"
#include "SorvikClassification/ClassificationEngine.hpp"
#include "SorvikCore/InMemoryScanSessionRepository.hpp"
#include "SorvikCore/ScanScope.hpp"
#include "SorvikCore/ScanTree.hpp"
#include "SorvikScanner/BulkFileEnumerator.hpp"
#include "SorvikScanner/MetadataCollector.hpp"
#include "SorvikScanner/ScanCoordinator.hpp"

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>

namespace sorvik::testing {

// The finished tree of a scan of the folder, every small file kept as a node of its own.
inline std::shared_ptr<ScanTree> scannedTree(const std::string& root,
                                             const ClassificationEngine& classifier) {
    const ScanCoordinator coordinator(std::make_shared<InMemoryScanSessionRepository>(), classifier,
                                      std::make_shared<BulkFileEnumerator>(), MetadataCollector(),
                                      std::chrono::hours(1), 2);
    const auto scope = ScanScope::make(ScanScopeKind::custom, root, std::nullopt, false, false, {}, 0);
    const auto run = coordinator.prepareScan(scope, std::nullopt, Date::now());
    run->run();
    return run->tree();
}

// Closed until opened; any thread may wait at it. Opening twice is harmless.
class Gate {
public:
    void wait() const { opened_.wait(); }
    void open() {
        if (!isOpen_.exchange(true))
            opener_.set_value();
    }

private:
    std::promise<void> opener_;
    std::shared_future<void> opened_ = opener_.get_future().share();
    std::atomic<bool> isOpen_ = false;
};

} // namespace sorvik::testing
