// The places of a Linux home: the freedesktop Trash, the caches of the XDG layout, of Flatpak and
// snap sandboxes and of Chromium-based apps, file search indexes, application data that only its
// own tools should remove, session logs and downloaded installers.
#include "SorvikClassification/BuiltInRules.hpp"
#include "SorvikCore/SystemPaths.hpp"

#include <cstdlib>

namespace sorvik::BuiltInRules {

namespace {

// The folders a Chromium-based program keeps its web caches in.
const std::vector<std::string> chromiumCacheFolders{
    "Cache",     "Code Cache",        "GPUCache",       "CachedData", "Service Worker/CacheStorage",
    "DawnCache", "DawnGraphiteCache", "DawnWebGPUCache"};

// Each anchor joined with each cache folder, one wildcard level per `depth` between them.
std::vector<std::string> chromiumCaches(const std::vector<std::string>& anchors, int depth) {
    std::string levels;
    for (int level = 0; level < depth; ++level)
        levels += "*/";
    std::vector<std::string> patterns;
    for (const auto& folder : chromiumCacheFolders)
        for (auto& pattern : LinuxPlaces::under(anchors, levels + folder))
            patterns.push_back(std::move(pattern));
    return patterns;
}

std::vector<std::string> joined(std::vector<std::string> first, const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

std::vector<ClassificationRule> trashAndCaches(const LinuxPlaces& places) {
    return {
        make({
            .id = "linux.trash",
            .priority = 990,
            .paths = LinuxPlaces::under(places.data, "Trash"),
            .category = FileCategory::trash,
            .categoryPath = {"Trash"},
            .safety = SafetyLevel::reviewRequired,
            .confidence = 0.99,
            .action = RecommendedAction::ignore,
            .evidence = {"Located in your Trash (~/.local/share/Trash), where file managers keep what you "
                         "deleted and the records that let them put it back."},
            .explanation = "Already in the Trash. Empty the Trash in your file manager to free this space.",
        }),
        make({
            .id = "linux.cache.xdg",
            .priority = 505,
            .paths = LinuxPlaces::under(places.cache, "*"),
            .category = FileCategory::caches,
            .categoryPath = {"Caches"},
            .safety = SafetyLevel::lowRisk,
            .confidence = 0.8,
            .action = RecommendedAction::moveToTrash,
            .origin = OriginHint::nodeName(),
            .reproducible = true,
            .safeWhenUnmodifiedForDays = 30,
            .evidence = {"Located in ~/.cache, where Linux desktop apps and command-line tools keep data "
                         "they can rebuild."},
            .explanation = "Cache kept by {origin}. It can normally be regenerated; quit the app before "
                           "removing it.",
        }),
        make({
            .id = "linux.cache.thumbnails",
            .priority = 900,
            .paths = joined({"~/.thumbnails"}, LinuxPlaces::under(places.cache, "thumbnails")),
            .kinds = KindFilter::directoryOrPackage,
            .category = FileCategory::caches,
            .categoryPath = {"Caches", "Thumbnails"},
            .safety = SafetyLevel::lowRisk,
            .confidence = 0.95,
            .action = RecommendedAction::moveToTrash,
            .reproducible = true,
            .safeWhenUnmodifiedForDays = 30,
            .evidence = {"The thumbnail cache that file managers and image viewers share on a Linux "
                         "desktop."},
            .explanation = "Small previews of your pictures and documents. File managers draw them again "
                           "when a folder is next shown.",
        }),
        make({
            .id = "linux.cache.flatpak-app",
            .priority = 880,
            .paths = {"~/.var/app/*/cache"},
            .kinds = KindFilter::directoryOrPackage,
            .category = FileCategory::caches,
            .categoryPath = {"Caches", "Flatpak App Cache"},
            .safety = SafetyLevel::lowRisk,
            .confidence = 0.88,
            .action = RecommendedAction::moveToTrash,
            .origin = OriginHint::componentAfterAnchor(2),
            .reproducible = true,
            .safeWhenUnmodifiedForDays = 30,
            .evidence = {"The cache folder that Flatpak gives a sandboxed application in place of "
                         "~/.cache."},
            .explanation = "Cache of the Flatpak application {origin}. It can normally be regenerated; quit "
                           "the app before removing it.",
        }),
        make({
            .id = "linux.cache.snap",
            .priority = 880,
            .paths = {"~/snap/*/common/.cache", "~/snap/*/*/.cache"},
            .kinds = KindFilter::directoryOrPackage,
            .category = FileCategory::caches,
            .categoryPath = {"Caches", "Snap App Cache"},
            .safety = SafetyLevel::lowRisk,
            .confidence = 0.88,
            .action = RecommendedAction::moveToTrash,
            .origin = OriginHint::componentAfterAnchor(1),
            .reproducible = true,
            .safeWhenUnmodifiedForDays = 30,
            .evidence = {"The cache folder inside the home that snap gives a confined application."},
            .explanation = "Cache of the snap {origin}. It can normally be regenerated; quit the app before "
                           "removing it.",
        }),
        make({
            .id = "linux.cache.electron-app",
            .priority = 860,
            .paths = chromiumCaches(places.config, 1),
            .kinds = KindFilter::directoryOrPackage,
            .category = FileCategory::caches,
            .categoryPath = {"Caches", "App Web Cache"},
            .safety = SafetyLevel::lowRisk,
            .confidence = 0.85,
            .action = RecommendedAction::moveToTrash,
            .origin = OriginHint::componentAfterAnchor(1),
            .reproducible = true,
            .safeWhenUnmodifiedForDays = 30,
            .evidence = {"A Chromium-style cache folder inside an app's folder in ~/.config (common in "
                         "Electron apps such as Slack or VS Code)."},
            .explanation = "Web content cache used by {origin}. It can normally be regenerated; the app may "
                           "start a little slower once.",
        }),
        make({
            .id = "linux.cache.browser-profile",
            .priority = 880,
            .paths = joined(chromiumCaches(places.config, 2), chromiumCaches(places.config, 3)),
            .kinds = KindFilter::directoryOrPackage,
            .category = FileCategory::browserData,
            .categoryPath = {"Browser Data", "Profile Cache"},
            .safety = SafetyLevel::lowRisk,
            .confidence = 0.88,
            .action = RecommendedAction::moveToTrash,
            .origin = OriginHint::componentAfterAnchor(1),
            .reproducible = true,
            .safeWhenUnmodifiedForDays = 30,
            .evidence = {"A cache folder inside a browser or app profile in ~/.config. Bookmarks, history "
                         "and passwords are stored elsewhere in the profile."},
            .explanation = "Web cache inside a {origin} profile. It can normally be regenerated; quit the "
                           "browser or app before removing it.",
        }),
        make({
            .id = "linux.cache.steam-shaders",
            .priority = 900,
            .paths = joined(LinuxPlaces::under(places.data, "Steam/steamapps/shadercache"),
                            {"~/.steam/steam/steamapps/shadercache",
                             "~/.steam/debian-installation/steamapps/shadercache",
                             "~/.var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/shadercache",
                             "~/.var/app/com.valvesoftware.Steam/data/Steam/steamapps/shadercache"}),
            .kinds = KindFilter::directoryOrPackage,
            .category = FileCategory::caches,
            .categoryPath = {"Caches", "Game Shader Cache"},
            .safety = SafetyLevel::lowRisk,
            .confidence = 0.9,
            .action = RecommendedAction::moveToTrash,
            .origin = OriginHint::fixed("Steam"),
            .reproducible = true,
            .safeWhenUnmodifiedForDays = 30,
            .evidence = {"The shader cache folder of Steam's game library."},
            .explanation = "Shaders that Steam compiled for your games. Steam compiles them again; a game "
                           "may stutter for a while the first time it runs afterwards.",
        }),
        make({
            .id = "linux.index.files",
            .priority = 920,
            .paths = joined(LinuxPlaces::under(places.data, "baloo"),
                            LinuxPlaces::under(places.cache, "tracker3")),
            .kinds = KindFilter::directoryOrPackage,
            .category = FileCategory::caches,
            .categoryPath = {"Caches", "File Search Index"},
            .safety = SafetyLevel::reviewRequired,
            .confidence = 0.9,
            .action = RecommendedAction::review,
            .origin = OriginHint::nodeName(),
            .reproducible = true,
            .evidence = {"The file search index of the desktop (Baloo on KDE Plasma, Tracker on GNOME)."},
            .explanation = "The desktop's index of your files ({origin}), which makes searching fast. It is "
                           "rebuilt automatically, but indexing a large home can take hours and slow the "
                           "computer meanwhile.",
        }),
    };
}

std::vector<ClassificationRule> applicationData(const LinuxPlaces& places) {
    return {
        make({
            .id = "linux.appdata.flatpak-app",
            .priority = 700,
            .paths = {"~/.var/app/*"},
            .kinds = KindFilter::directoryOrPackage,
            .category = FileCategory::applicationSupport,
            .categoryPath = {"Application Data", "Flatpak App Data"},
            .safety = SafetyLevel::highRisk,
            .confidence = 0.9,
            .action = RecommendedAction::keep,
            .origin = OriginHint::nodeName(),
            .scope = RuleScope::container,
            .evidence = {"Located in ~/.var/app, where Flatpak keeps each sandboxed application's "
                         "settings, data and cache."},
            .explanation = "Settings and data of the Flatpak application {origin}. Apart from its cache, "
                           "what is here may exist nowhere else; remove the app with Flatpak instead.",
        }),
        make({
            .id = "linux.appdata.snap",
            .priority = 700,
            .paths = {"~/snap/*"},
            .kinds = KindFilter::directoryOrPackage,
            .category = FileCategory::applicationSupport,
            .categoryPath = {"Application Data", "Snap App Data"},
            .safety = SafetyLevel::highRisk,
            .confidence = 0.9,
            .action = RecommendedAction::keep,
            .origin = OriginHint::nodeName(),
            .scope = RuleScope::container,
            .evidence = {"Located in ~/snap, where snap keeps the home data of each confined application."},
            .explanation = "Settings and data of the snap {origin}, kept for each of its revisions. Apart "
                           "from its cache, what is here may exist nowhere else; remove the snap with snap "
                           "instead.",
        }),
        make({
            .id = "linux.appdata.flatpak-installation",
            .priority = 700,
            .paths = LinuxPlaces::under(places.data, "flatpak"),
            .kinds = KindFilter::directoryOrPackage,
            .category = FileCategory::applicationSupport,
            .categoryPath = {"Application Data", "Flatpak Installation"},
            .safety = SafetyLevel::highRisk,
            .confidence = 0.9,
            .action = RecommendedAction::keep,
            .origin = OriginHint::fixed("Flatpak"),
            .scope = RuleScope::container,
            .evidence = {"Flatpak's installation for your user: the applications and runtimes you "
                         "installed."},
            .explanation = "Applications and runtimes installed with Flatpak for your user. Remove them "
                           "with “flatpak uninstall”; “flatpak uninstall --unused” removes runtimes that no "
                           "application needs.",
        }),
        make({
            .id = "linux.appdata.containers",
            .priority = 700,
            .paths = LinuxPlaces::under(places.data, "containers"),
            .kinds = KindFilter::directoryOrPackage,
            .category = FileCategory::virtualMachines,
            .categoryPath = {"Virtual Machines & Containers", "Container Storage"},
            .safety = SafetyLevel::highRisk,
            .confidence = 0.9,
            .action = RecommendedAction::keep,
            .origin = OriginHint::fixed("Podman"),
            .scope = RuleScope::container,
            .evidence = {"The container storage of Podman and Buildah for your user: images, containers "
                         "and volumes."},
            .explanation = "Container images, containers and volumes; a volume can hold a database that "
                           "exists nowhere else. Remove what you no longer need with “podman system "
                           "prune” instead.",
        }),
        make({
            .id = "linux.appdata.mozilla",
            .priority = 700,
            .paths = {"~/.mozilla", "~/.thunderbird"},
            .kinds = KindFilter::directoryOrPackage,
            .category = FileCategory::browserData,
            .categoryPath = {"Browser Data", "Mozilla Profiles"},
            .safety = SafetyLevel::highRisk,
            .confidence = 0.9,
            .action = RecommendedAction::keep,
            .origin = OriginHint::nodeName(),
            .scope = RuleScope::container,
            .evidence = {"The profiles of Firefox or Thunderbird on Linux: bookmarks, history, saved "
                         "passwords and, for Thunderbird, mail kept on this computer."},
            .explanation = "Profiles of a Mozilla program, with saved passwords and data that may exist "
                           "nowhere else. Remove a profile from within the program instead.",
        }),
        make({
            .id = "linux.appdata.xdg-data",
            .priority = 400,
            .paths = LinuxPlaces::under(places.data, "*"),
            .category = FileCategory::applicationSupport,
            .categoryPath = {"Application Data"},
            .safety = SafetyLevel::highRisk,
            .confidence = 0.8,
            .action = RecommendedAction::keep,
            .origin = OriginHint::nodeName(),
            .scope = RuleScope::container,
            .evidence = {"Located in ~/.local/share, where Linux applications keep their data."},
            .explanation = "Application data of {origin}. Apps keep databases, downloaded content and "
                           "game libraries here; removing it can reset or break the app.",
        }),
        make({
            .id = "linux.settings.xdg-config",
            .priority = 400,
            .paths = LinuxPlaces::under(places.config, "*"),
            .category = FileCategory::applicationSupport,
            .categoryPath = {"Application Data", "Settings"},
            .safety = SafetyLevel::highRisk,
            .confidence = 0.8,
            .action = RecommendedAction::keep,
            .origin = OriginHint::nodeName(),
            .scope = RuleScope::container,
            .evidence = {"Located in ~/.config, where Linux applications keep their settings."},
            .explanation = "Settings of {origin}, and for some apps their profiles and data. Removing it "
                           "resets the app.",
        }),
    };
}

std::vector<ClassificationRule> logsAndInstallers(const LinuxPlaces& places) {
    return {
        make({
            .id = "linux.logs.session",
            .priority = 850,
            .paths = joined(joined({"~/.xsession-errors*"}, LinuxPlaces::under(places.data, "xorg/*.log")),
                            LinuxPlaces::under(places.state, "*/log")),
            .category = FileCategory::logs,
            .categoryPath = {"Logs", "Session Logs"},
            .safety = SafetyLevel::lowRisk,
            .confidence = 0.85,
            .action = RecommendedAction::moveToTrash,
            .origin = OriginHint::parentName(),
            .activeWithinDays = 1,
            .evidence = {"A log of the desktop session or of an application in ~/.local/state."},
            .explanation = "A log kept in “{parent}”. Logs are only useful for troubleshooting; a new one "
                           "is started when needed.",
        }),
        make({
            .id = "linux.installer.downloads",
            .priority = 770,
            .paths = LinuxPlaces::under(places.downloads, "**"),
            .kinds = KindFilter::file,
            .extensions = {"deb", "rpm", "appimage", "flatpakref", "snap", "run", "iso"},
            .category = FileCategory::oldInstallers,
            .categoryPath = {"Downloads", "Old Installers"},
            .safety = SafetyLevel::reviewRequired,
            .confidence = 0.9,
            .action = RecommendedAction::review,
            .scope = RuleScope::item,
            .evidence = {"A package, installer or disk image in your Downloads folder."},
            .explanation = "A downloaded package or installer. Once its app is installed it is usually no "
                           "longer needed, but an AppImage is the app itself and an .iso image may be a "
                           "system you still mean to install.",
        }),
    };
}

} // namespace

std::vector<ClassificationRule> linuxRules(const LinuxPlaces& places) {
    auto rules = trashAndCaches(places);
    for (auto* group : {applicationData, logsAndInstallers})
        for (auto& rule : group(places))
            rules.push_back(std::move(rule));
    return rules;
}

const std::vector<ClassificationRule>& linuxRules() {
    static const std::vector<ClassificationRule> rules = linuxRules(
        LinuxPlaces::of(SystemPaths::realHomeURL(), [](const char* name) { return std::getenv(name); }));
    return rules;
}

} // namespace sorvik::BuiltInRules
