// One item that removing an application may take, with its verdict; and one that is only shown.
#pragma once

#include "SorvikCore/ClassificationResult.hpp"
#include "SorvikCore/CleanupCandidate.hpp"
#include "SorvikUninstall/LeftoverItem.hpp"

#include <string>

namespace sorvik {

struct UninstallItem {
    LeftoverItem leftover;
    ClassificationResult classification;

    const std::string& id() const { return leftover.id(); }
    SafetyLevel safetyLevel() const { return classification.safetyLevel(); }
    // Preselected only when tied reliably, of a kind the application rebuilds, and rated safe or
    // low risk.
    bool isDefaultSelected() const;
    CleanupCandidate cleanupCandidate() const;

    friend bool operator==(const UninstallItem&, const UninstallItem&) = default;
};

// A leftover in a protected place: shown with the reason, never offered.
struct ExcludedLeftover {
    LeftoverItem leftover;
    std::string reason;

    const std::string& id() const { return leftover.id(); }

    friend bool operator==(const ExcludedLeftover&, const ExcludedLeftover&) = default;
};

} // namespace sorvik
