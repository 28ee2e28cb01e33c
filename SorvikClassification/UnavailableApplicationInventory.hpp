// The inventory of a caller that has none: nothing is installed, nothing runs.
#pragma once

#include "SorvikClassification/ApplicationInventory.hpp"

namespace sorvik {

class UnavailableApplicationInventory final : public ApplicationInventory {
public:
    bool isInstalled(std::string_view) const override { return false; }
    bool isRunning(std::string_view) const override { return false; }
    std::optional<std::string> applicationName(std::string_view) const override { return std::nullopt; }
    std::set<std::string> installedApplicationNames() const override { return {}; }
    std::optional<std::string> installedVersion(std::string_view) const override { return std::nullopt; }
};

} // namespace sorvik
