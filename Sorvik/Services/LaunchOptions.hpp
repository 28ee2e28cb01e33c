// What the process arguments say. No argument changes how Sorvik behaves; they are kept for
// diagnostics and for the places that ask whether a test drives the application.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sorvik {

struct LaunchOptions {
    bool isUITestMode = false;
    bool skipOnboarding = false;
    bool slowScan = false;
    std::string fixture = "sample";
    std::optional<std::string> supportURL;

    // `arguments` are the process arguments after the program's name.
    static LaunchOptions parse(std::span<const std::string_view> arguments);

    bool operator==(const LaunchOptions&) const = default;
};

} // namespace sorvik
