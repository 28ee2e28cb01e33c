// What classification may ask about installed and running applications. Implementations compare
// bundle identifiers without regard to letter case, never fail and may be called from any thread.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace sorvik {

class ApplicationInventory {
public:
    virtual ~ApplicationInventory() = default;

    virtual bool isInstalled(std::string_view bundleIdentifier) const = 0;
    virtual bool isRunning(std::string_view bundleIdentifier) const = 0;
    // The installed application's display name.
    virtual std::optional<std::string> applicationName(std::string_view bundleIdentifier) const = 0;
    // The lower-case names of every installed application.
    virtual std::set<std::string> installedApplicationNames() const = 0;
    // The installed application's short version text.
    virtual std::optional<std::string> installedVersion(std::string_view bundleIdentifier) const = 0;
};

} // namespace sorvik
