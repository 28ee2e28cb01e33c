/*
 * Answers what each kind of scan place is called, which symbol it shows, where it starts and
 * whether it can be offered. Titles and symbols come from a constant table in enumeration order,
 * except the startup disk's title, which is taken from the mounted volume and cached. Default
 * roots are computed from the home folder passed in, and isOffered() tests that same root on disk.
 * In JSON a kind is its case name, so the table order does not affect stored data.
 */
#include "SorvikCore/ScanScopeKind.hpp"

#include "SorvikCore/FileURL.hpp"
#include "SorvikCore/L10n.hpp"
#include "SorvikCore/MountTable.hpp"
#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/Text.hpp"

#include <array>
#include <sys/stat.h>

namespace sorvik {

namespace {

struct KindFacts {
    std::string_view titleKey;
    std::string_view title;
    std::string_view symbol;
};

// The order must match ScanScopeKind, because factsOf() uses the enumerator as index. The row with
// empty texts belongs to startupDisk, whose title never comes from here; only its symbol is used.
constexpr std::array<KindFacts, 10> facts{{
    {"scope.home", "Home Folder", "house"},
    {"scope.desktop", "Desktop", "menubar.dock.rectangle"},
    {"scope.documents", "Documents", "doc"},
    {"scope.downloads", "Downloads", "arrow.down.circle"},
    {"scope.library", "Library", "books.vertical"},
    {"scope.developer", "Developer", "hammer"},
    {"scope.applications", "Applications", "square.grid.2x2"},
    {"", "", "internaldrive"},
    {"scope.volume", "Volume", "externaldrive"},
    {"scope.custom", "Folder", "folder"},
}};

const KindFacts& factsOf(ScanScopeKind kind) {
    return facts[static_cast<std::size_t>(kind)];
}

// Appends the components one at a time: home "/home/ann" with "Library" and "Developer" gives
// "/home/ann/Library/Developer".
std::string belowHome(std::string_view home, std::initializer_list<std::string_view> components) {
    std::string path = FileURL::filePath(home);
    for (const auto component : components)
        path = PathUtilities::appendingComponent(component, path);
    return path;
}

// The volume's label is used only if "/" is in the mount table and the label is present, not empty
// and valid UTF-8; failing any of these, the looked-up default is returned.
std::string findStartupDiskName() {
    if (const auto root = MountTable::current().entryAt("/"))
        if (const auto label = MountTable::label(*root);
            label && !label->empty() && text::isValidUtf8(*label))
            return *label;
    return L10n::string("scope.startupDisk", "Computer");
}

} // namespace

std::string title(ScanScopeKind kind) {
    // Must come before the table lookup, which would pass an empty key and an empty default text
    // for this kind.
    if (kind == ScanScopeKind::startupDisk)
        return startupDiskName();
    const auto& kindFacts = factsOf(kind);
    return L10n::string(kindFacts.titleKey, kindFacts.title);
}

std::string_view symbolName(ScanScopeKind kind) {
    return factsOf(kind).symbol;
}

std::optional<std::string> defaultRootURL(ScanScopeKind kind, std::string_view homeFolder) {
    switch (kind) {
    case ScanScopeKind::home:
        return std::string(homeFolder);
    case ScanScopeKind::desktop:
        return belowHome(homeFolder, {"Desktop"});
    case ScanScopeKind::documents:
        return belowHome(homeFolder, {"Documents"});
    case ScanScopeKind::downloads:
        return belowHome(homeFolder, {"Downloads"});
    case ScanScopeKind::library:
        return belowHome(homeFolder, {"Library"});
    case ScanScopeKind::developer:
        return belowHome(homeFolder, {"Library", "Developer"});
    case ScanScopeKind::applications:
        return "/Applications";
    case ScanScopeKind::startupDisk:
        return "/";
    case ScanScopeKind::volume:
    case ScanScopeKind::custom:
        return std::nullopt;
    }
    // Reached only by a value that no case handles. A new kind left out of the switch would have
    // no default root, and isOffered() would then always offer it.
    return std::nullopt;
}

bool isOffered(ScanScopeKind kind, std::string_view homeFolder) {
    const auto root = defaultRootURL(kind, homeFolder);
    struct stat status {};
    // The missing root is tested first, so the path is dereferenced only when there is one. A root
    // that cannot be examined, or is a plain file, is not offered.
    return !root || (::stat(root->c_str(), &status) == 0 && S_ISDIR(status.st_mode));
}

std::string startupDiskName() {
    // The fallback is cached too, so a changed disk label or language does not alter the name
    // until the program restarts.
    static const std::string name = findStartupDiskName();
    return name;
}

void to_json(Json& json, ScanScopeKind kind) {
    json = rawValue(kind);
}

void from_json(const Json& json, ScanScopeKind& kind) {
    kind = scanScopeKindTable.decode(json::decode<std::string>(json));
}

} // namespace sorvik
