// Decides whether Sorvik may help remove an application and, if so, what that would take: the
// application itself and its leftovers, each classified by the built-in rules and tightened by the
// knowledge refiner when one is loaded. Reads only; an immutable value.
#pragma once

#include "SorvikClassification/ApplicationInventory.hpp"
#include "SorvikClassification/ClassificationEngine.hpp"
#include "SorvikClassification/ClassificationRefiner.hpp"
#include "SorvikUninstall/LeftoverLocator.hpp"
#include "SorvikUninstall/UninstallAssessment.hpp"

#include <memory>
#include <optional>

namespace sorvik {

class UninstallAssessor {
public:
    // Without a locator, one for the classifier's home folder with the default measurement limit.
    UninstallAssessor(ClassificationEngine classifier, std::optional<LeftoverLocator> locator,
                      std::shared_ptr<const ApplicationInventory> inventory,
                      std::shared_ptr<const ClassificationRefiner> refiner);

    // Never fails. A system application or one in a protected place is refused before anything is
    // measured; a running one is assessed in full with its refusal set.
    UninstallAssessment assess(const InstalledApplication& application, Date now) const;

private:
    ClassificationResult classify(const LeftoverItem& item, const InstalledApplication& application,
                                  Date now) const;
    std::optional<ProtectionVerdict> protection(const std::string& path) const;

    ClassificationEngine classifier_;
    LeftoverLocator locator_;
    std::shared_ptr<const ApplicationInventory> inventory_;
    std::shared_ptr<const ClassificationRefiner> refiner_;
};

} // namespace sorvik
