// An application inventory for tests, answering from fixed lists and counting its queries: names
// apart from the checks of installed and running applications.
#pragma once

#include "SorvikClassification/ApplicationInventory.hpp"
#include "SorvikCore/Text.hpp"

#include <atomic>
#include <map>

namespace sorvik::testing {

class StubInventory final : public ApplicationInventory {
public:
    std::set<std::string> installed;          // lower-case identifiers
    std::set<std::string> running;            // lower-case identifiers
    std::map<std::string, std::string> names; // lower-case identifier to display name
    std::set<std::string> installedNames;
    mutable std::atomic<int> nameQueries = 0;
    mutable std::atomic<int> checks = 0;

    bool isInstalled(std::string_view identifier) const override {
        ++checks;
        return installed.contains(text::lowercased(identifier));
    }
    bool isRunning(std::string_view identifier) const override {
        ++checks;
        return running.contains(text::lowercased(identifier));
    }
    std::optional<std::string> applicationName(std::string_view identifier) const override {
        ++nameQueries;
        const auto found = names.find(text::lowercased(identifier));
        return found == names.end() ? std::nullopt : std::optional(found->second);
    }
    std::set<std::string> installedApplicationNames() const override {
        ++checks;
        return installedNames;
    }
    std::optional<std::string> installedVersion(std::string_view) const override { return std::nullopt; }
};

} // namespace sorvik::testing
