/*
 * Pins how command line arguments become launch options: flags must match exactly, and the
 * fixture's name is the argument that follows its flag.
 */
#include "Sorvik/Services/LaunchOptions.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace sorvik {
namespace {

// The views point at string literals, which outlive the vector passed in by value.
LaunchOptions parsed(std::vector<std::string_view> arguments) {
    return LaunchOptions::parse(arguments);
}

TEST(LaunchOptions, NoArgumentsGiveTheDefaults) {
    const auto options = parsed({});
    EXPECT_EQ(options, LaunchOptions{});
    EXPECT_EQ(options.fixture, "sample");
    EXPECT_FALSE(options.isUITestMode);
    EXPECT_FALSE(options.supportURL);
}

TEST(LaunchOptions, FlagsAreRecognisedOnlyWhenEqual) {
    EXPECT_TRUE(parsed({"-SorvikSkipOnboarding"}).skipOnboarding);
    EXPECT_TRUE(parsed({"x", "-SorvikSlowScan"}).slowScan);
    EXPECT_FALSE(parsed({"-SorvikSkipOnboardingX", "SorvikSlowScan"}).skipOnboarding);
    EXPECT_FALSE(parsed({"-SorvikSkipOnboardingX", "SorvikSlowScan"}).slowScan);
}

TEST(LaunchOptions, FixtureTakesTheArgumentAfterTheFirstFlag) {
    struct Case {
        std::vector<std::string_view> arguments;
        std::string fixture;
    };
    // With the flag last there is nothing to take, so the default "sample" stays. In the fourth
    // case the next argument is taken as the name although it is a flag itself.
    const Case cases[] = {
        {{"-SorvikFixture", "large"}, "large"},
        {{"-SorvikFixture"}, "sample"},
        {{"-SorvikFixture", "first", "-SorvikFixture", "second"}, "first"},
        {{"-SorvikFixture", "-SorvikSlowScan"}, "-SorvikSlowScan"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parsed(c.arguments).fixture, c.fixture);
}

} // namespace
} // namespace sorvik
