/*
 * Lists the folders that may hold desktop entries and turns such a list into the applications
 * shown to the user. The order of the list is the whole precedence rule: addFolder keeps the first
 * occurrence of a path, and installedApplications lets the first entry it can read claim an id.
 * For each folder, collect yields relative paths, desktopFileId turns each into an id, and
 * DesktopEntry::read loads the file only while that id is unclaimed. Visibility is judged last,
 * once every folder has been gone through.
 */
#include "SorvikScanner/DesktopEntryFolders.hpp"

#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/SystemPaths.hpp"
#include "SorvikCore/Text.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace sorvik::DesktopEntryFolders {

namespace {

constexpr std::string_view suffix = ".desktop";
// Deep enough for vendor subfolders, shallow enough that a link cycle ends quickly.
constexpr int maximumDepth = 8;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A repeated folder keeps its earlier, more important place. When XDG_DATA_DIRS already names
// Flatpak's export folder, the later append of that folder changes nothing.
void addFolder(std::vector<std::string>& folders, std::string_view dataFolder) {
    if (dataFolder.empty() || dataFolder.front() != '/')
        return;
    auto folder = PathUtilities::appendingComponent("applications", PathUtilities::normalize(dataFolder));
    if (std::find(folders.begin(), folders.end(), folder) == folders.end())
        folders.push_back(std::move(folder));
}

// The relative paths of the ".desktop" files below the folder, in name order per folder.
void collect(const std::filesystem::path& folder, const std::string& relative, int depth,
             std::vector<std::string>& found) {
    std::error_code error;
    std::vector<std::filesystem::directory_entry> entries;
    // A folder that cannot be opened gives no entries; an error midway ends the loop and keeps
    // those read so far.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(*it);
    // Directory order is unspecified, and two files of one folder can share an id. Sorted, "kde"
    // comes before "kde-konsole.desktop", so "kde/konsole.desktop" is found first and claims
    // "kde-konsole".
    std::sort(entries.begin(), entries.end());
    for (const auto& entry : entries) {
        const auto name = entry.path().filename().string();
        const auto path = relative.empty() ? name : relative + "/" + name;
        // Both tests follow links, so a linked entry file counts and a linked folder is searched.
        // A folder at depth 8 still gives its files, but its subfolders are not entered.
        if (name.ends_with(suffix) && entry.is_regular_file(error))
            found.push_back(path);
        else if (depth < maximumDepth && entry.is_directory(error))
            collect(entry.path(), path, depth + 1, found);
    }
}

} // namespace

std::vector<std::string> xdgApplicationFolders() {
    std::vector<std::string> folders;
    const auto dataHome = environment("XDG_DATA_HOME");
    const auto home = SystemPaths::realHomeURL();
    // A relative XDG_DATA_HOME is replaced by the default, not just dropped.
    addFolder(folders,
              dataHome.starts_with('/') ? dataHome : PathUtilities::appendingComponent(".local/share", home));
    auto dataDirs = environment("XDG_DATA_DIRS");
    if (dataDirs.empty())
        dataDirs = "/usr/local/share:/usr/share";
    // For "/a:/b", of size 5, the pieces are 0 to 2 and 3 to 5; start then becomes 6 and the loop
    // ends. Empty pieces are dropped by addFolder.
    for (std::size_t start = 0; start <= dataDirs.size();) {
        const auto end = std::min(dataDirs.find(':', start), dataDirs.size());
        addFolder(folders, std::string_view(dataDirs).substr(start, end - start));
        start = end + 1;
    }
    addFolder(folders, PathUtilities::appendingComponent(".local/share/flatpak/exports/share", home));
    addFolder(folders, "/var/lib/flatpak/exports/share");
    return folders;
}

std::optional<std::string> desktopFileId(std::string_view relativePath) {
    // A path that is nothing but the suffix would give an empty id.
    if (!relativePath.ends_with(suffix) || relativePath.size() == suffix.size())
        return std::nullopt;
    std::string id(relativePath.substr(0, relativePath.size() - suffix.size()));
    std::replace(id.begin(), id.end(), '/', '-');
    return id;
}

std::vector<DesktopEntry> installedApplications(const std::vector<std::string>& folders) {
    // Lower-cased id → the deciding entry. A file that cannot be read decides nothing.
    std::map<std::string, DesktopEntry> decided;
    for (const auto& folder : folders) {
        std::vector<std::string> files;
        collect(folder, "", 0, files);
        for (const auto& relative : files) {
            auto id = desktopFileId(relative);
            if (!id)
                continue;
            // The key is made before the id is moved into the read below.
            auto key = text::lowercased(*id);
            if (decided.contains(key))
                continue;
            if (auto entry = DesktopEntry::read(folder + "/" + relative, std::move(*id)))
                decided.emplace(std::move(key), std::move(*entry));
        }
    }
    std::vector<DesktopEntry> entries;
    for (auto& [key, entry] : decided)
        if (entry.isListedApplication())
            entries.push_back(std::move(entry));
    return entries;
}

} // namespace sorvik::DesktopEntryFolders
