#include "SorvikScanner/ScanConfiguration.hpp"

#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/Processors.hpp"
#include "SorvikCore/Text.hpp"

#include <algorithm>

namespace sorvik {

namespace {

std::string normalizedLowercased(std::string_view path) {
    return text::lowercased(PathUtilities::normalize(path));
}

} // namespace

ScanConfiguration ScanConfiguration::make(const ScanScope& scope, std::string homeDirectory,
                                          std::optional<std::int64_t> maximumConcurrency,
                                          const std::optional<std::string>& alreadyCountedMountPath) {
    ScanConfiguration configuration;
    configuration.retentionThreshold = scope.effectiveRetentionThreshold();
    configuration.maximumConcurrency =
        maximumConcurrency ? *maximumConcurrency : automaticConcurrency(availableProcessors());
    configuration.crossesVolumes = scope.crossesVolumes;
    configuration.includesAppContainers = scope.includesAppContainers;
    for (const auto& exclusion : scope.exclusions)
        configuration.exclusions.insert(normalizedLowercased(exclusion));
    configuration.homeDirectory = std::move(homeDirectory);
    if (alreadyCountedMountPath)
        configuration.alreadyCountedMountPath = normalizedLowercased(*alreadyCountedMountPath);
    return configuration;
}

std::int64_t ScanConfiguration::automaticConcurrency(std::int64_t processors) {
    return std::clamp<std::int64_t>(processors, 2, 8);
}

} // namespace sorvik
