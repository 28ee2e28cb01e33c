// The live application inventory: the applications installed as desktop entries in the XDG
// application folders, read once on first use and kept for the run, and the running applications
// asked anew on every query. Identifiers are desktop-file ids without ".desktop", compared without
// regard to letter case. Any thread may call any operation; one mutex guards the snapshot.
#pragma once

#include "SorvikClassification/ApplicationInventory.hpp"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sorvik {

class InstalledApplicationsInventory final : public ApplicationInventory {
public:
    using RunningIdentifiers = std::function<std::set<std::string>()>;

    // `folders` in order of precedence, most important first; none means the XDG application
    // folders (DesktopEntryFolders::xdgApplicationFolders). Reads nothing yet.
    InstalledApplicationsInventory(std::optional<std::vector<std::string>> folders,
                                   RunningIdentifiers runningIdentifiers);

    bool isInstalled(std::string_view identifier) const override;
    // Asks the running identifiers, never the snapshot.
    bool isRunning(std::string_view identifier) const override;
    // The entry's Name.
    std::optional<std::string> applicationName(std::string_view identifier) const override;
    // The lower-cased Names of every installed application.
    std::set<std::string> installedApplicationNames() const override;
    // The entry's X-AppVersion.
    std::optional<std::string> installedVersion(std::string_view identifier) const override;

private:
    struct Snapshot {
        std::set<std::string> names;
        std::map<std::string, std::string> namesByIdentifier;    // lower-cased id → Name
        std::map<std::string, std::string> versionsByIdentifier; // lower-cased id → X-AppVersion
    };

    // Built by the first caller while the others wait; shared, never rebuilt.
    std::shared_ptr<const Snapshot> snapshot() const;
    static std::optional<std::string> lookUp(const std::map<std::string, std::string>& map,
                                             std::string_view identifier);

    std::vector<std::string> folders_;
    RunningIdentifiers runningIdentifiers_;
    mutable std::mutex mutex_;
    mutable std::shared_ptr<const Snapshot> snapshot_;
};

} // namespace sorvik
