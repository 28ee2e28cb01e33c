// The options of one scan as the engine reads them: the small-file threshold, the number of worker
// threads, whether other volumes and other applications' containers are entered, the folders left
// out, the home folder and a mount point whose contents the scan already reaches elsewhere.
#pragma once

#include "SorvikCore/ScanScope.hpp"

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace sorvik {

struct ScanConfiguration {
    // Files whose two sizes are both below it are folded into their folder's small-items group; 0
    // folds nothing.
    std::int64_t retentionThreshold = 0;
    // Worker threads to start; below 1 starts one.
    std::int64_t maximumConcurrency = 1;
    bool crossesVolumes = false;
    bool includesAppContainers = false;
    // Normalised paths of folders that are not descended, matched byte for byte.
    std::set<std::string> exclusions;
    std::string homeDirectory;
    // Normalised, matched byte for byte; such a folder is never descended.
    std::optional<std::string> alreadyCountedMountPath;

    // Without a concurrency, one thread per processor this process may run on, 2 to 8.
    static ScanConfiguration make(const ScanScope& scope, std::string homeDirectory,
                                  std::optional<std::int64_t> maximumConcurrency = std::nullopt,
                                  const std::optional<std::string>& alreadyCountedMountPath = std::nullopt);

    // Processors reported 2 or fewer give 2, more than 8 give 8.
    static std::int64_t automaticConcurrency(std::int64_t processors);

    friend bool operator==(const ScanConfiguration&, const ScanConfiguration&) = default;
};

} // namespace sorvik
