/*
 * Answers questions about installed applications from one snapshot of the desktop entries, and
 * about running ones by calling the given function. Identifiers are lower-cased both when the
 * snapshot is built and when it is asked, so the map lookups can be exact.
 */
#include "SorvikScanner/InstalledApplicationsInventory.hpp"

#include "SorvikCore/Text.hpp"
#include "SorvikScanner/DesktopEntryFolders.hpp"

namespace sorvik {

InstalledApplicationsInventory::InstalledApplicationsInventory(
    std::optional<std::vector<std::string>> folders, RunningIdentifiers runningIdentifiers)
    : folders_(folders ? std::move(*folders) : DesktopEntryFolders::xdgApplicationFolders()),
      runningIdentifiers_(std::move(runningIdentifiers)) {}

// An entry with an empty Name still counts as installed; applicationName then gives an empty
// string, not none.
bool InstalledApplicationsInventory::isInstalled(std::string_view identifier) const {
    return snapshot()->namesByIdentifier.contains(text::lowercased(identifier));
}

bool InstalledApplicationsInventory::isRunning(std::string_view identifier) const {
    const auto wanted = text::lowercased(identifier);
    for (const auto& running : runningIdentifiers_())
        if (text::lowercased(running) == wanted)
            return true;
    return false;
}

std::optional<std::string>
InstalledApplicationsInventory::applicationName(std::string_view identifier) const {
    return lookUp(snapshot()->namesByIdentifier, identifier);
}

std::set<std::string> InstalledApplicationsInventory::installedApplicationNames() const {
    return snapshot()->names;
}

std::optional<std::string>
InstalledApplicationsInventory::installedVersion(std::string_view identifier) const {
    return lookUp(snapshot()->versionsByIdentifier, identifier);
}

// The lock is held while the entries are read, so callers arriving together cause one read. Later
// callers hold it just long enough to copy the pointer. If building throws, snapshot_ stays empty
// and the next call tries again.
std::shared_ptr<const InstalledApplicationsInventory::Snapshot>
InstalledApplicationsInventory::snapshot() const {
    const std::lock_guard lock(mutex_);
    if (snapshot_)
        return snapshot_;
    auto built = std::make_shared<Snapshot>();
    for (const auto& entry : DesktopEntryFolders::installedApplications(folders_)) {
        const auto key = text::lowercased(entry.id);
        // An empty name is kept out of the set of names, though the identifier is still entered
        // below.
        if (!entry.name.empty())
            built->names.insert(text::lowercased(entry.name));
        built->namesByIdentifier[key] = entry.name;
        if (entry.version)
            built->versionsByIdentifier[key] = *entry.version;
    }
    snapshot_ = std::move(built);
    return snapshot_;
}

std::optional<std::string>
InstalledApplicationsInventory::lookUp(const std::map<std::string, std::string>& map,
                                       std::string_view identifier) {
    const auto found = map.find(text::lowercased(identifier));
    if (found == map.end())
        return std::nullopt;
    return found->second;
}

} // namespace sorvik
