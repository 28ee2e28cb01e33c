/*
 * Searches a fixed list of folders below the home folder for entries that belong to one
 * application, and measures what it finds. For each root, the names of its immediate entries are
 * compared in lower case with the application's identifier and name; a match is then sized,
 * folders by walking their whole content up to a limit. Folders that cannot be listed count as
 * empty and entries that vanish are dropped, so a search returns what could be read. The results
 * come back sorted by allocated size.
 */
#include "SorvikUninstall/LeftoverLocator.hpp"

#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/Text.hpp"

#include <algorithm>
#include <dirent.h>
#include <memory>
#include <set>
#include <sys/stat.h>

namespace sorvik {

namespace {

using Kind = LeftoverKind;

// The unique_ptr skips its deleter for a null pointer, so a failed opendir never reaches closedir.
struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using Directory = std::unique_ptr<DIR, DirCloser>;

std::optional<Date> modificationOf(const struct stat& info) {
    return Date::fromUnixSeconds(static_cast<double>(info.st_mtim.tv_sec) + info.st_mtim.tv_nsec / 1e9);
}

// The names in a folder, "." and ".." left out; none when it cannot be listed.
std::optional<std::vector<std::string>> entriesOf(const std::string& folder) {
    const Directory dir(::opendir(folder.c_str()));
    if (!dir)
        return std::nullopt;
    std::vector<std::string> names;
    // The loop ends on a null entry, which readdir returns at the end of the folder and also on a
    // read error; the names gathered so far are kept. Each name is copied because the entry's
    // storage may be reused by the next readdir.
    while (const auto* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    return names;
}

// Expects `entry`, `identifier` and `name` already in lower case. The tests run from the strongest
// tie to the weakest, so an entry equal to both the identifier and the name is reported under the
// identifier and stays a reliable match.
std::optional<LeftoverMatch> matchOf(const LeftoverLocator::Root& root, const std::string& entry,
                                     const std::string& identifier, const std::string& name) {
    if (entry == identifier)
        return LeftoverMatch::bundleIdentifier;
    // Suffixes such as ".savedState" carry capitals, so the joined name is lowered again before it
    // is compared with the lowered entry.
    for (const auto& suffix : root.fileSuffixes)
        if (entry == text::lowercased(identifier + suffix))
            return LeftoverMatch::bundleIdentifierFile;
    // For "org.example.editor" this accepts "org.example.editor.1234.plist", whatever stands
    // between the identifier and the ending.
    if (root.allowsByHostNames && entry.starts_with(identifier + ".") && entry.ends_with(".plist"))
        return LeftoverMatch::bundleIdentifierFile;
    // The leading dot demands a whole component: "group.org.example.editor" matches
    // "org.example.editor", while "myorg.example.editor" does not.
    if (root.allowsGroupNames && entry.ends_with("." + identifier))
        return LeftoverMatch::groupIdentifier;
    if (root.allowsNameMatch && !name.empty() && entry == name)
        return LeftoverMatch::applicationName;
    return std::nullopt;
}

struct Totals {
    std::int64_t allocated = 0;
    std::int64_t logical = 0;
    std::int64_t visited = 0;
    std::optional<Date> newest;
};

// Everything below the folder, links counted but neither followed nor sized, at most `limit`
// entries measured.
Totals walk(const std::string& folder, std::int64_t limit) {
    Totals totals;
    std::vector<std::string> pending{folder};
    // An explicit stack replaces recursion, so deep trees do not use up the call stack. Each
    // listing is read completely and closed before the next folder is opened, which keeps one
    // directory handle open at a time.
    while (!pending.empty()) {
        const auto current = std::move(pending.back());
        pending.pop_back();
        for (const auto& name : entriesOf(current).value_or(std::vector<std::string>{})) {
            // Counting comes before measuring. With a limit of 3, the fourth entry raises the
            // count to 4 and ends the walk, and the sums cover at most the first three entries. A
            // count above the limit therefore marks the sizes as partial.
            if (++totals.visited > limit)
                return totals;
            const auto path = PathUtilities::appendingComponent(name, current);
            struct stat info {};
            // Links and entries whose status cannot be read have already been counted, but add no
            // size or date. Skipping links here also keeps them off the stack, so a link to a
            // parent folder cannot cause a loop.
            if (::lstat(path.c_str(), &info) != 0 || S_ISLNK(info.st_mode))
                continue;
            // st_blocks counts units of 512 bytes whatever the file system's block size: 8 blocks
            // are 4096 bytes on disk, even for a file with a logical size of 10.
            totals.allocated += static_cast<std::int64_t>(info.st_blocks) * 512;
            totals.logical += info.st_size;
            if (const auto modified = modificationOf(info); !totals.newest || *modified > *totals.newest)
                totals.newest = modified;
            if (S_ISDIR(info.st_mode))
                pending.push_back(path);
        }
    }
    return totals;
}

} // namespace

LeftoverLocator::LeftoverLocator(std::string_view homeDirectory, std::int64_t measurementLimit)
    : homeDirectory_(PathUtilities::normalize(homeDirectory)), measurementLimit_(measurementLimit) {}

const std::vector<LeftoverLocator::Root>& LeftoverLocator::roots() {
    // The rows are filled by position, in the order of Root's fields: path, kind, suffixes, name
    // match, by-host names, group names, file kind. The three flags are easily swapped unnoticed.
    // In ".config" a matching folder is application support, while a file such as
    // "org.example.editor.conf" counts as preferences.
    static const std::vector<Root> table{
        {"Library/Application Support", Kind::applicationSupport, {}, true, false, false, std::nullopt},
        {"Library/Caches", Kind::caches, {}, true, false, false, std::nullopt},
        {"Library/Containers", Kind::container, {}, false, false, false, std::nullopt},
        {"Library/Group Containers", Kind::groupContainer, {}, false, false, true, std::nullopt},
        {"Library/Preferences", Kind::preferences, {".plist"}, false, false, false, std::nullopt},
        {"Library/Preferences/ByHost", Kind::preferences, {}, false, true, false, std::nullopt},
        {"Library/Saved Application State",
         Kind::savedState,
         {".savedState"},
         false,
         false,
         false,
         std::nullopt},
        {"Library/HTTPStorages", Kind::webData, {".binarycookies"}, false, false, false, std::nullopt},
        {"Library/WebKit", Kind::webData, {}, false, false, false, std::nullopt},
        {"Library/Cookies", Kind::cookies, {".binarycookies"}, false, false, false, std::nullopt},
        {"Library/Logs", Kind::logs, {}, true, false, false, std::nullopt},
        {"Library/Application Scripts", Kind::applicationScripts, {}, false, false, false, std::nullopt},
        {"Library/LaunchAgents", Kind::launchAgent, {".plist"}, false, false, false, std::nullopt},
        {"Library/Autosave Information", Kind::autosave, {}, true, false, false, std::nullopt},
        // Where a Linux desktop application keeps the same things.
        {".config", Kind::applicationSupport, {".conf"}, true, false, false, Kind::preferences},
        {".config/autostart", Kind::launchAgent, {".desktop"}, false, false, false, std::nullopt},
        {".cache", Kind::caches, {}, true, false, false, std::nullopt},
        {".local/share", Kind::applicationSupport, {}, true, false, false, std::nullopt},
        {".local/state", Kind::logs, {}, true, false, false, std::nullopt},
        {".var/app", Kind::container, {}, false, false, false, std::nullopt},
    };
    return table;
}

std::vector<LeftoverItem> LeftoverLocator::locate(const InstalledApplication& application) const {
    const auto identifier = text::lowercased(application.bundleIdentifier);
    const auto name = text::lowercased(application.name);
    std::set<std::string> seen;
    std::vector<LeftoverItem> found;
    for (const auto& root : roots()) {
        const auto folder = PathUtilities::appendingComponent(root.relativePath, homeDirectory_);
        for (const auto& entry : entriesOf(folder).value_or(std::vector<std::string>{})) {
            // Only the comparison uses lower case; the path below is built from the entry as
            // spelled on disk, which a case-sensitive file system needs.
            const auto match = matchOf(root, text::lowercased(entry), identifier, name);
            if (!match)
                continue;
            const auto path = PathUtilities::normalize(PathUtilities::appendingComponent(entry, folder));
            // A path that turns up again is skipped, so it keeps the kind and match of the root
            // searched first.
            if (!seen.insert(path).second)
                continue;
            struct stat info {};
            // lstat looks at the link itself, so a link to a folder counts as a file here and
            // takes the root's file kind if there is one.
            const bool isFile = ::lstat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
            if (auto item = measure(path, isFile && root.fileKind ? *root.fileKind : root.kind, *match))
                found.push_back(std::move(*item));
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.allocatedBytes > b.allocatedBytes; });
    return found;
}

std::optional<LeftoverItem> LeftoverLocator::measure(const std::string& path, LeftoverKind kind,
                                                     LeftoverMatch match) const {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return std::nullopt;
    LeftoverItem item{.url = PathUtilities::normalize(path),
                      .kind = kind,
                      .match = match,
                      .isDirectory = false,
                      .allocatedBytes = static_cast<std::int64_t>(info.st_blocks) * 512,
                      .logicalBytes = info.st_size,
                      .itemCount = 1,
                      .modifiedAt = modificationOf(info),
                      .newestModifiedAt = modificationOf(info)};
    // For a folder the walk's totals replace the values of its own status, so its own blocks are
    // left out: an empty folder reports 0 bytes, 0 items and no newest date. `modifiedAt` stays
    // the folder's own time.
    if (S_ISDIR(info.st_mode)) {
        const auto totals = walk(item.url, measurementLimit_);
        item.isDirectory = true;
        item.allocatedBytes = totals.allocated;
        item.logicalBytes = totals.logical;
        item.itemCount = totals.visited;
        item.newestModifiedAt = totals.newest;
    }
    return item;
}

} // namespace sorvik
