// What removing one application would involve: a refusal if Sorvik will not help, the application
// itself, its leftovers with their verdicts, and the leftovers set aside in protected places.
#pragma once

#include "SorvikUninstall/InstalledApplication.hpp"
#include "SorvikUninstall/UninstallItem.hpp"
#include "SorvikUninstall/UninstallRefusal.hpp"

#include <optional>
#include <set>
#include <vector>

namespace sorvik {

struct UninstallAssessment {
    InstalledApplication application;
    std::optional<UninstallRefusal> refusal;
    std::optional<UninstallItem> bundle;
    std::vector<UninstallItem> leftovers; // largest first
    std::vector<ExcludedLeftover> excluded;

    // The bundle, when measured, then the leftovers.
    std::vector<UninstallItem> allItems() const;
    std::int64_t totalBytes() const;
    std::int64_t leftoverBytes() const;
    bool canProceed() const { return !refusal && (bundle || !leftovers.empty()); }
    // The identities of the items preselected on the uninstall screen.
    std::set<std::string> defaultSelection() const;

    friend bool operator==(const UninstallAssessment&, const UninstallAssessment&) = default;
};

} // namespace sorvik
