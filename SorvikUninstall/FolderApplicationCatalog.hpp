// The live catalogue: the applications of the desktop entries in the XDG application folders, read
// afresh on every call and sorted by name as the user's language sorts, letter case ignored.
#pragma once

#include "SorvikUninstall/ApplicationCatalog.hpp"

#include <string>
#include <vector>

namespace sorvik {

class FolderApplicationCatalog final : public ApplicationCatalog {
public:
    explicit FolderApplicationCatalog(std::vector<std::string> folders) : folders_(std::move(folders)) {}

    // The XDG application folders of the environment, most important first; read once per run.
    static const std::vector<std::string>& defaultFolders();

    std::vector<InstalledApplication> installedApplications() const override;

private:
    std::vector<std::string> folders_;
};

} // namespace sorvik
