// An application inventory with fixed, repeatable answers from three tables, for code that is
// given an inventory (classification, the uninstall assessment) in tests. A plain value: copies
// are independent and reading one from several threads needs no lock.
#pragma once

#include "SorvikClassification/ApplicationInventory.hpp"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace sorvik {

class FakeApplicationInventory final : public ApplicationInventory {
public:
    // Bundle identifiers are stored in lower case; names and versions unchanged. Two keys of
    // `installed` or of `versions` that are equal in lower case fail with std::invalid_argument;
    // members of `running` that are equal in lower case become one.
    explicit FakeApplicationInventory(const std::map<std::string, std::string>& installed = {},
                                      const std::set<std::string>& running = {},
                                      const std::map<std::string, std::string>& versions = {});

    // Assigned as they are: lookups lower the identifier asked about, never these keys.
    std::map<std::string, std::string> installed; // bundle identifier to name
    std::set<std::string> running;                // bundle identifiers
    std::map<std::string, std::string> versions;  // bundle identifier to version text

    bool isInstalled(std::string_view bundleIdentifier) const override;
    // Whether or not the application is installed.
    bool isRunning(std::string_view bundleIdentifier) const override;
    std::optional<std::string> applicationName(std::string_view bundleIdentifier) const override;
    // The names exactly as stored, with their letter case.
    std::set<std::string> installedApplicationNames() const override;
    // Whether or not the application is installed.
    std::optional<std::string> installedVersion(std::string_view bundleIdentifier) const override;
};

} // namespace sorvik
