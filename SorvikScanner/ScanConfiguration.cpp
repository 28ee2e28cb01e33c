/*
 * Translates a scan scope into the engine's options, normalising the exclusions and the mount path
 * so that they can be compared byte for byte, and picks a thread count when the caller gives none.
 */
#include "SorvikScanner/ScanConfiguration.hpp"

#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/Processors.hpp"

#include <algorithm>

namespace sorvik {

ScanConfiguration ScanConfiguration::make(const ScanScope& scope, std::string homeDirectory,
                                          std::optional<std::int64_t> maximumConcurrency,
                                          const std::optional<std::string>& alreadyCountedMountPath) {
    ScanConfiguration configuration;
    configuration.retentionThreshold = scope.effectiveRetentionThreshold();
    // A count from the caller is taken as it is, even outside 2 to 8; the bounds apply to the
    // automatic one.
    configuration.maximumConcurrency =
        maximumConcurrency ? *maximumConcurrency : automaticConcurrency(availableProcessors());
    configuration.crossesVolumes = scope.crossesVolumes;
    configuration.includesAppContainers = scope.includesAppContainers;
    // Spellings that normalise to the same path become one entry in the set.
    for (const auto& exclusion : scope.exclusions)
        configuration.exclusions.insert(PathUtilities::normalize(exclusion));
    configuration.homeDirectory = std::move(homeDirectory);
    if (alreadyCountedMountPath)
        configuration.alreadyCountedMountPath = PathUtilities::normalize(*alreadyCountedMountPath);
    return configuration;
}

std::int64_t ScanConfiguration::automaticConcurrency(std::int64_t processors) {
    // Between the bounds the count passes through unchanged: 6 processors give 6 threads.
    return std::clamp<std::int64_t>(processors, 2, 8);
}

} // namespace sorvik
