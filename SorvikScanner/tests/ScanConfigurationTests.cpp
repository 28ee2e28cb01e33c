/*
 * Checks how ScanConfiguration::make turns a ScanScope, a home directory and two optional
 * arguments, the thread count and the mount path already counted, into the settings of a scan. The
 * second test ties the default thread count to the number of processors.
 */
#include "SorvikCore/Processors.hpp"
#include "SorvikScanner/ScanConfiguration.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

TEST(ScanConfiguration, TakesTheScopesOptionsInTheEnginesForm) {
    // Paths are cleaned by their text: the trailing slash goes, and "/Users/Ann/./Music/.."
    // becomes "/Users/Ann". The negative threshold -5 is raised to 0.
    const auto scope =
        ScanScope::make(ScanScopeKind::custom, "/Users/Ann", std::nullopt, true, false,
                        {"/Users/Ann/Projects/", "/users/ann/projects", "/Users/Ann/./Music/.."}, -5);
    const auto configuration = ScanConfiguration::make(scope, "/Users/Ann", 3, "/System//Volumes/Data/");
    EXPECT_EQ(configuration.retentionThreshold, 0);
    EXPECT_EQ(configuration.maximumConcurrency, 3);
    EXPECT_TRUE(configuration.crossesVolumes);
    EXPECT_FALSE(configuration.includesAppContainers);
    // Linux tells "/Users/Ann/Projects" from "/users/ann/projects": both stay, each as written.
    EXPECT_EQ(configuration.exclusions,
              (std::set<std::string>{"/Users/Ann/Projects", "/users/ann/projects", "/Users/Ann"}));
    EXPECT_EQ(configuration.homeDirectory, "/Users/Ann");
    EXPECT_EQ(configuration.alreadyCountedMountPath, "/System/Volumes/Data");
    EXPECT_EQ(ScanConfiguration::make(scope, "/Users/Ann").alreadyCountedMountPath, std::nullopt);
}

TEST(ScanConfiguration, AutomaticConcurrencyIsTwoToEightThreads) {
    // One processor is raised to 2 threads and twelve are cut to 8, while 2, 6 and 8 pass through
    // unchanged.
    const std::pair<std::int64_t, std::int64_t> cases[] = {{1, 2}, {2, 2}, {6, 6}, {8, 8}, {12, 8}};
    for (const auto& [processors, threads] : cases)
        EXPECT_EQ(ScanConfiguration::automaticConcurrency(processors), threads) << processors;
    const auto scope =
        ScanScope::make(ScanScopeKind::home, "/home/ann", std::nullopt, false, false, {}, 1024);
    const auto automatic = ScanConfiguration::make(scope, "/home/ann").maximumConcurrency;
    EXPECT_EQ(automatic, ScanConfiguration::automaticConcurrency(availableProcessors()));
    // The limit of eight holds for the automatic choice alone; an explicit 64 is taken as given.
    EXPECT_EQ(ScanConfiguration::make(scope, "/home/ann", 64).maximumConcurrency, 64);
    EXPECT_EQ(ScanConfiguration::make(scope, "/home/ann").retentionThreshold, 1024);
    EXPECT_GE(availableProcessors(), 1);
}

} // namespace
} // namespace sorvik
