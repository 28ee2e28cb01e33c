/*
 * Reads the launch flags by exact match, in any order, ignoring unknown arguments.
 */
#include "Sorvik/Services/LaunchOptions.hpp"

#include <algorithm>

namespace sorvik {

LaunchOptions LaunchOptions::parse(std::span<const std::string_view> arguments) {
    LaunchOptions options;
    const auto given = [&](std::string_view flag) {
        return std::ranges::find(arguments, flag) != arguments.end();
    };
    options.skipOnboarding = given("-SorvikSkipOnboarding");
    options.slowScan = given("-SorvikSlowScan");
    const auto fixture = std::ranges::find(arguments, std::string_view("-SorvikFixture"));
    // The value is the argument after the flag: "-SorvikFixture big" gives "big". If the flag
    // comes last, the default "sample" stays.
    if (fixture != arguments.end() && std::next(fixture) != arguments.end())
        options.fixture = std::string(*std::next(fixture));
    return options;
}

} // namespace sorvik
