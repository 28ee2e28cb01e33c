// Where the uninstall screen's list of applications comes from.
#pragma once

#include "SorvikUninstall/InstalledApplication.hpp"

#include <vector>

namespace sorvik {

class ApplicationCatalog {
public:
    virtual ~ApplicationCatalog() = default;
    // Never fails; may be empty. Safe to call from any thread.
    virtual std::vector<InstalledApplication> installedApplications() const = 0;
};

// Returns the list it was given, unchanged; for tests and previews.
class FixedApplicationCatalog final : public ApplicationCatalog {
public:
    explicit FixedApplicationCatalog(std::vector<InstalledApplication> list) : list_(std::move(list)) {}
    std::vector<InstalledApplication> installedApplications() const override { return list_; }

private:
    std::vector<InstalledApplication> list_;
};

} // namespace sorvik
