// The places of a Linux home: the freedesktop Trash, the caches of the XDG layout, of Flatpak and
// snap sandboxes, of Chromium-based and Mozilla programs, of toolchains and of Steam, file search
// indexes, saved passwords, application data that only its own tools should remove, toolchains,
// games, virtual machines, logs and downloaded installers.
#include "SorvikClassification/BuiltInRules.hpp"
#include "SorvikCore/SystemPaths.hpp"

#include <cstdlib>

namespace sorvik::BuiltInRules {

namespace {

// The folders a Chromium-based program keeps its web caches and compiled shaders in.
const std::vector<std::string> chromiumCacheFolders{"Cache",
                                                    "Code Cache",
                                                    "GPUCache",
                                                    "CachedData",
                                                    "Service Worker/CacheStorage",
                                                    "DawnCache",
                                                    "DawnGraphiteCache",
                                                    "DawnWebGPUCache",
                                                    "ShaderCache",
                                                    "GrShaderCache",
                                                    "GraphiteDawnCache"};

// Each rest below each anchor.
std::vector<std::string> under(const std::vector<std::string>& anchors,
                               const std::vector<std::string>& rests) {
    // Starts empty, so an empty list of rests gives no patterns at all. A rest that appears twice
    // gives its patterns twice, because nothing here looks for duplicates. Callers therefore pass
    // short fixed lists, or the result of another call to this function.
    std::vector<std::string> patterns;
    // The outer loop runs over the rests, so the patterns come out grouped by rest: for the
    // Mozilla profiles with cache2 and startupCache, all those ending in cache2 stand before the
    // first ending in startupCache. The qualified call reaches the helper that takes a single
    // rest, while this function of the same name takes a list of them. The vector that the helper
    // returns lives until the inner loop ends and belongs to nobody else, so its strings can be
    // moved out instead of copied.
    for (const auto& rest : rests)
        for (auto& pattern : LinuxPlaces::under(anchors, rest))
            patterns.push_back(std::move(pattern));
    // The patterns need not begin at the home. With a lone wildcard as the anchor they are
    // relative pieces, which a second call then uses as its rests; chromiumCaches and the Flatpak
    // web cache rule both nest the two calls in this way.
    return patterns;
}

// Each anchor joined with each cache folder, `depth` wildcard levels (at least one) between them.
std::vector<std::string> chromiumCaches(const std::vector<std::string>& anchors, int depth) {
    // The first wildcard level is set before the loop, which is why there is at least one: a depth
    // of 0 or less gives the same text as a depth of 1.
    std::string levels = "*";
    // Counting starts at 1 because one level is already in the text, so the loop adds depth minus
    // one more. A depth of 1 adds nothing and leaves a single star, a depth of 2 runs once and
    // gives two stars with a slash between them, and a depth of 3 runs twice and gives three.
    for (int level = 1; level < depth; ++level)
        levels += "/*";
    // The inner call puts the wildcard levels in front of each of the eleven cache folders, and
    // the outer call puts the anchors in front of those pieces. With a depth of 2 and an anchor of
    // ~/.config, the folder GPUCache is looked for at ~/.config/App/Profile/GPUCache. The depth
    // counts only the levels between anchor and cache folder: Service Worker/CacheStorage adds two
    // components of its own below them.
    return under(anchors, under({levels}, chromiumCacheFolders));
}

// Appends the second list to the first and keeps the order of both, without dropping duplicates.
// The first list is taken by value, so a caller's own list, such as condaRoots, stays as it was,
// while a temporary is moved in without copying its strings. The result can be passed in again as
// the first list, which is how rules with three sources of paths are put together.
std::vector<std::string> joined(std::vector<std::string> first, const std::vector<std::string>& second) {
    // The parameter is a vector of its own even when a caller passes the same list twice, so
    // growing it cannot invalidate the range being read from the second list.
    first.insert(first.end(), second.begin(), second.end());
    // A parameter taken by value is moved out on return, so the strings are not copied a second
    // time.
    return first;
}

// Where Steam keeps its library: the XDG data folder, the older links in ~/.steam and Flatpak's.
std::vector<std::string> steamRoots(const LinuxPlaces& places) {
    // Only the first entry follows the data folder in places; the other four are fixed paths below
    // the home and stay the same wherever that folder lies. Five rules build on this list: the
    // shader cache, the web and depot caches, the application logs, the installed games and the
    // game prefixes. A root added here therefore widens the rules that offer folders for the Trash
    // as well as those that say to keep them. Each entry has to be the folder that directly holds
    // steamapps, appcache, depotcache and logs, since the rules append those names to it.
    return joined(LinuxPlaces::under(places.data, "Steam"),
                  {"~/.steam/steam", "~/.steam/debian-installation",
                   "~/.var/app/com.valvesoftware.Steam/.local/share/Steam",
                   "~/.var/app/com.valvesoftware.Steam/data/Steam"});
}

// The profile folders of Firefox and Thunderbird, also inside Flatpak and snap sandboxes.
const std::vector<std::string> mozillaProfiles{"~/.mozilla/firefox/*",
                                               "~/.thunderbird/*",
                                               "~/.var/app/*/.mozilla/firefox/*",
                                               "~/.var/app/*/.thunderbird/*",
                                               "~/snap/*/common/.mozilla/firefox/*",
                                               "~/snap/*/common/.thunderbird/*"};

// The roots of conda and mamba installations; each is the base environment, holding the others.
const std::vector<std::string> condaRoots{"~/miniconda3", "~/anaconda3", "~/miniforge3", "~/mambaforge",
                                          "~/micromamba"};

// Builds the rule for the Trash and the first part of the cache rules. The patterns overlap on
// purpose, and the priorities rank them: everything directly in the cache folder has 505, while
// the thumbnails inside it have 900. The Trash has 990, the highest number in these Linux rules.
// The file search index has 920 because tracker3 also lies in the cache folder, where the general
// rule would call it low risk and offer it for the Trash; its own rule asks for a review instead.
// A narrower rule added here needs a number above the broad one it overlaps.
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
            .paths = LinuxPlaces::under(steamRoots(places), "steamapps/shadercache"),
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

// Builds the remaining cache rules and the one for application logs. All of them are low risk,
// suggest the Trash and set 30 days without changes. Most lie inside folders that applicationData
// marks as high risk, and their priorities are higher for that reason: the cache of a Mozilla
// profile has 880 against 700 for ~/.mozilla, and the pkgs folder of a conda installation has 920
// against 900 for the installation around it. Lowering one of these numbers below its surrounding
// folder's would turn that ranking round.
std::vector<ClassificationRule> moreCaches(const LinuxPlaces& places) {
    // The Flatpak web cache rule puts a double star before the cache folder names, where the rules
    // for ~/.config use a fixed number of levels, so one pattern per folder serves both apps and
    // browsers with nested profiles. The number given to componentAfterAnchor counts path
    // components below the home from zero: in ~/.var/app/X/config the 2 stands for X, and in
    // ~/.nvm/.cache the 0 stands for .nvm. It has to change whenever a path gains or loses a
    // leading component. The log rule alone is not marked reproducible, because a deleted log
    // cannot be made again.
    return {
        make({
            .id = "linux.cache.flatpak-web",
            .priority = 870,
            .paths = under({"~/.var/app/*/config"}, under({"**"}, chromiumCacheFolders)),
            .kinds = KindFilter::directoryOrPackage,
            .category = FileCategory::caches,
            .categoryPath = {"Caches", "App Web Cache"},
            .safety = SafetyLevel::lowRisk,
            .confidence = 0.85,
            .action = RecommendedAction::moveToTrash,
            .origin = OriginHint::componentAfterAnchor(2),
            .reproducible = true,
            .safeWhenUnmodifiedForDays = 30,
            .evidence = {"A Chromium-style cache folder inside the settings folder of a Flatpak "
                         "application (common in Electron apps and browsers)."},
            .explanation = "Web content cache of the Flatpak application {origin}. It can normally be "
                           "regenerated; the app may start a little slower once.",
        }),
        make({
            .id = "linux.cache.mozilla-profile",
            .priority = 880,
            .paths = under(mozillaProfiles, {"cache2", "startupCache"}),
            .kinds = KindFilter::directoryOrPackage,
            .category = FileCategory::caches,
            .categoryPath = {"Caches", "Mozilla Profile Cache"},
            .safety = SafetyLevel::lowRisk,
            .confidence = 0.88,
            .action = RecommendedAction::moveToTrash,
            .origin = OriginHint::parentName(),
            .reproducible = true,
            .safeWhenUnmodifiedForDays = 30,
            .evidence = {"The web cache or start-up cache inside a Firefox or Thunderbird profile. "
                         "Passwords, bookmarks and mail are stored elsewhere in the profile."},
            .explanation = "Cache inside the Mozilla profile “{parent}”. Firefox or Thunderbird rebuilds it; "
                           "quit the program before removing it.",
        }),
        make({
            .id = "linux.cache.toolchain-downloads",
            .priority = 920,
            .paths = joined({"~/.nvm/.cache", "~/.pyenv/cache", "~/.rustup/downloads", "~/.rustup/tmp"},
                            LinuxPlaces::under(condaRoots, "pkgs")),
            .kinds = KindFilter::directoryOrPackage,
            .category = FileCategory::packageManagerCaches,
            .categoryPath = {"Developer Artifacts", "Package Manager Caches"},
            .safety = SafetyLevel::lowRisk,
            .confidence = 0.9,
            .action = RecommendedAction::moveToTrash,
            .origin = OriginHint::componentAfterAnchor(0),
            .reproducible = true,
            .packageManaged = true,
            .safeWhenUnmodifiedForDays = 30,
            .activeWithinDays = 3,
            .evidence = {"The downloads that a version manager or conda keeps to install toolchains and "
                         "packages."},
            .explanation = "Downloaded and unpacked archives kept by {origin}. They are downloaded again "
                           "when a version or package is next installed.",
        }),
        make({
            .id = "linux.cache.steam",
            .priority = 900,
            .paths = under(steamRoots(places), {"appcache/httpcache", "depotcache"}),
            .kinds = KindFilter::directoryOrPackage,
            .category = FileCategory::caches,
            .categoryPath = {"Caches", "Game Launcher Cache"},
            .safety = SafetyLevel::lowRisk,
            .confidence = 0.88,
            .action = RecommendedAction::moveToTrash,
            .origin = OriginHint::fixed("Steam"),
            .reproducible = true,
            .safeWhenUnmodifiedForDays = 30,
            .evidence = {"Steam's web cache or its cache of depot manifests."},
            .explanation = "Data that Steam downloads again when it needs it. Quit Steam before removing it.",
        }),
        make({
            .id = "linux.cache.docker-buildx",
            .priority = 900,
            .paths = {"~/.docker/buildx/cache"},
            .kinds = KindFilter::directoryOrPackage,
            .category = FileCategory::caches,
            .categoryPath = {"Caches", "Container Build Cache"},
            .safety = SafetyLevel::lowRisk,
            .confidence = 0.85,
            .action = RecommendedAction::moveToTrash,
            .origin = OriginHint::fixed("Docker Buildx"),
            .reproducible = true,
            .safeWhenUnmodifiedForDays = 30,
            .evidence = {"The local build cache of Docker Buildx. Docker's credentials lie beside it, in "
                         "config.json, and are not part of it."},
            .explanation = "Layers cached by Docker Buildx to speed up image builds. The next build makes "
                           "them again, more slowly.",
        }),
        make({
            .id = "linux.logs.app",
            .priority = 850,
            .paths = joined(LinuxPlaces::under(places.config, "*/logs"),
                            LinuxPlaces::under(steamRoots(places), "logs")),
            .kinds = KindFilter::directoryOrPackage,
            .category = FileCategory::logs,
            .categoryPath = {"Logs", "App Logs"},
            .safety = SafetyLevel::lowRisk,
            .confidence = 0.85,
            .action = RecommendedAction::moveToTrash,
            .origin = OriginHint::parentName(),
            .safeWhenUnmodifiedForDays = 30,
            .activeWithinDays = 1,
            .evidence = {"The logs folder of an application's own folder (common in Electron apps and "
                         "Steam)."},
            .explanation = "Logs written by {parent}. Logs are only useful for troubleshooting; the app "
                           "starts new ones when needed.",
        }),
    };
}

// Builds the rules for what should stay or be removed only with the tool that made it. Every rule
// here is high risk, and each says keep except the one for a VirtualBox machine's folder, which
// says archive. None is marked reproducible or sets a number of days after which an unmodified
// item counts as safe, so a new rule here should leave both fields out too. The two rules for
// everything directly in the data and settings folders have 400, the lowest number in these Linux
// rules, so that named folders such as flatpak and containers, at 700, rank above them.
std::vector<ClassificationRule> applicationData(const LinuxPlaces& places) {
    // The saved password rule has 960, above every cache rule and every folder rule here, and
    // covers single files by name at any depth below the home; a logins.json in a Firefox profile
    // thus ranks above both ~/.mozilla at 700 and the profile caches at 880. Game saves have 750
    // so that they rank above the .minecraft folder at 700, and their pattern does not start at
    // the home, so it also covers a .minecraft inside a prefix or sandbox. The vbox rule names no
    // paths and goes by extension, while its equal in priority, the machine's folder, takes
    // directories only.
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
            .paths = {"~/.mozilla"},
            .kinds = KindFilter::directoryOrPackage,
            .category = FileCategory::browserData,
            .categoryPath = {"Browser Data", "Mozilla Profiles"},
            .safety = SafetyLevel::highRisk,
            .confidence = 0.9,
            .action = RecommendedAction::keep,
            .origin = OriginHint::nodeName(),
            .scope = RuleScope::container,
            .evidence = {"The profiles of Firefox on Linux: bookmarks, history and saved passwords."},
            .explanation = "Profiles of a Mozilla program, with saved passwords and data that may exist "
                           "nowhere else. Remove a profile from within the program instead.",
        }),
        make({
            .id = "linux.appdata.thunderbird",
            .priority = 700,
            .paths = {"~/.thunderbird"},
            .kinds = KindFilter::directoryOrPackage,
            .category = FileCategory::userData,
            .categoryPath = {"User Data", "Mail"},
            .safety = SafetyLevel::highRisk,
            .confidence = 0.9,
            .action = RecommendedAction::keep,
            .origin = OriginHint::fixed("Thunderbird"),
            .scope = RuleScope::container,
            .evidence = {"The profiles of Thunderbird on Linux: mail kept on this computer, address books, "
                         "calendars and saved passwords."},
            .explanation = "Your mail as Thunderbird keeps it on this computer, with saved passwords. Mail "
                           "in local folders may exist nowhere else; remove a profile from within "
                           "Thunderbird instead.",
        }),
        make({
            .id = "linux.credentials.password-stores",
            .priority = 960,
            .paths = {"~/**/logins.json", "~/**/logins-backup.json", "~/**/key4.db", "~/**/key3.db",
                      "~/**/signons.sqlite", "~/**/Login Data", "~/**/Login Data For Account"},
            .kinds = KindFilter::file,
            .category = FileCategory::userData,
            .categoryPath = {"User Data", "Saved Passwords"},
            .safety = SafetyLevel::highRisk,
            .confidence = 0.9,
            .action = RecommendedAction::keep,
            .scope = RuleScope::item,
            .evidence = {"The file name of the saved passwords, or of the key that encrypts them, of "
                         "Firefox, Thunderbird or a Chromium-based browser."},
            .explanation = "Saved passwords of a browser or mail program, or the key they are encrypted "
                           "with. Without it the program forgets every saved password.",
        }),
        make({
            .id = "linux.toolchains.conda",
            .priority = 900,
            .paths =
                joined(joined({"~/.conda/envs/*"}, condaRoots), LinuxPlaces::under(condaRoots, "envs/*")),
            .kinds = KindFilter::directoryOrPackage,
            .category = FileCategory::developerArtifacts,
            .categoryPath = {"Developer Artifacts", "Installed Toolchains", "Conda Environments"},
            .safety = SafetyLevel::highRisk,
            .confidence = 0.9,
            .action = RecommendedAction::keep,
            .origin = OriginHint::nodeName(),
            .scope = RuleScope::container,
            .packageManaged = true,
            .evidence = {"A conda or mamba installation or one of its environments: Python or another "
                         "runtime with the packages installed into it."},
            .explanation = "The conda environment {origin}, a runtime with its packages. Conda can create "
                           "it again from its list of packages, but programs that use it stop working "
                           "until then; remove it with “conda env remove” instead.",
        }),
        make({
            .id = "linux.games.installs",
            .priority = 700,
            .paths = joined({"~/.minecraft", "~/Games/*"},
                            LinuxPlaces::under(steamRoots(places), "steamapps/common/*")),
            .kinds = KindFilter::directoryOrPackage,
            .category = FileCategory::applications,
            .categoryPath = {"Applications", "Games"},
            .safety = SafetyLevel::highRisk,
            .confidence = 0.85,
            .action = RecommendedAction::keep,
            .origin = OriginHint::nodeName(),
            .scope = RuleScope::container,
            .evidence = {"A game installed by Steam, Lutris or Heroic, or Minecraft's folder."},
            .explanation = "The game {origin}, as its launcher installed it, perhaps with its saved games. "
                           "Uninstall it from its launcher instead.",
        }),
        make({
            .id = "linux.games.prefixes",
            .priority = 720,
            .paths = joined(
                joined(LinuxPlaces::under(steamRoots(places), "steamapps/compatdata/*"),
                       LinuxPlaces::under(places.data, "bottles/bottles/*")),
                {"~/.var/app/com.usebottles.bottles/data/bottles/bottles/*", "~/Games/Heroic/Prefixes/*"}),
            .kinds = KindFilter::directoryOrPackage,
            .category = FileCategory::applications,
            .categoryPath = {"Applications", "Game Prefixes"},
            .safety = SafetyLevel::highRisk,
            .confidence = 0.85,
            .action = RecommendedAction::keep,
            .origin = OriginHint::nodeName(),
            .evidence = {"A Wine or Proton prefix: the Windows folders that Steam, Bottles or Heroic make "
                         "for games and programs."},
            .explanation =
                "The Windows folders in which a game or program ({origin}) runs, with its settings "
                "and often its saved games. Remove it from the launcher that made it.",
        }),
        make({
            .id = "linux.userdata.game-saves",
            .priority = 750,
            .paths = {"**/.minecraft/saves"},
            .kinds = KindFilter::directoryOrPackage,
            .category = FileCategory::userData,
            .categoryPath = {"User Data", "Game Saves"},
            .safety = SafetyLevel::highRisk,
            .confidence = 0.9,
            .action = RecommendedAction::keep,
            .origin = OriginHint::fixed("Minecraft"),
            .evidence = {"The folder in which Minecraft keeps its worlds."},
            .explanation = "Your Minecraft worlds. They exist nowhere else unless you backed them up.",
        }),
        make({
            .id = "linux.vm.virtualbox",
            .priority = 905,
            .paths = {"~/VirtualBox VMs/*"},
            .kinds = KindFilter::directoryOrPackage,
            .category = FileCategory::virtualMachines,
            .categoryPath = {"Virtual Machines & Containers", "Virtual Machine"},
            .safety = SafetyLevel::highRisk,
            .confidence = 0.9,
            .action = RecommendedAction::archive,
            .origin = OriginHint::nodeName(),
            .scope = RuleScope::container,
            .evidence = {"A VirtualBox machine's folder, with its settings and its disks."},
            .explanation = "A complete virtual machine ({name}), including its operating system and files. "
                           "Archive it to external storage if you no longer use it.",
        }),
        make({
            .id = "linux.vm.virtualbox-settings",
            .priority = 905,
            .kinds = KindFilter::file,
            .extensions = {"vbox"},
            .category = FileCategory::virtualMachines,
            .categoryPath = {"Virtual Machines & Containers", "Virtual Machine Settings"},
            .safety = SafetyLevel::highRisk,
            .confidence = 0.9,
            .action = RecommendedAction::keep,
            .origin = OriginHint::parentName(),
            .scope = RuleScope::item,
            .evidence = {"The settings file of a VirtualBox machine."},
            .explanation = "The settings of the VirtualBox machine “{parent}”. The machine is the folder "
                           "that holds this file, with its disks; remove the machine from VirtualBox "
                           "instead.",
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

// Builds the last two rules, for session logs and for downloaded installers. They differ in how
// they narrow a match: the logs go by place alone, while the installers need a place, a kind and
// an extension together. The X server's logs lie in the data folder, whose general rule calls its
// contents high risk at 400; 850 ranks the logs above it. The session logs set no number of
// unmodified days, unlike the application logs in moreCaches, but both set one day for recent
// activity.
std::vector<ClassificationRule> logsAndInstallers(const LinuxPlaces& places) {
    // The log rule sets no kind because its paths cover both files, such as ~/.xsession-errors,
    // and an entry named log in an application's state folder, which may be a file or a directory.
    // The installer rule uses a double star, so ~/Downloads/tools/app.deb is covered as well as
    // ~/Downloads/app.deb. Its list of extensions must stay, since without it the pattern would
    // take in every file in Downloads. Item scope and a suggested review keep each file a decision
    // of its own. The fields in these braces must follow the order in which the rule type declares
    // them, as the language requires of designated initializers.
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

// Puts the four groups into one list, in the order in which they stand above. It takes the places
// as an argument and reads neither the environment nor the home itself, so a caller can build the
// rules for other folders. Each call builds a new list that belongs to the caller; the overload
// without arguments keeps a shared one. A new group has to be added to the loop below, or its
// rules are never part of the result.
std::vector<ClassificationRule> linuxRules(const LinuxPlaces& places) {
    // The first group's vector becomes the result itself, which is why trashAndCaches is missing
    // from the loop; naming it there too would put its rules in the list twice.
    auto rules = trashAndCaches(places);
    // The braces hold pointers to the group functions, and auto can deduce one pointer type only
    // while all of them have the same signature and none is overloaded. Each group runs when its
    // turn comes, and the vector it returns lives until the inner loop ends, so its rules can be
    // moved into the result.
    for (auto* group : {moreCaches, applicationData, logsAndInstallers})
        for (auto& rule : group(places))
            rules.push_back(std::move(rule));
    // The list leaves in group order, not sorted by priority: the Trash at 990 comes first only
    // because its group does, and the general settings rule at 400 stands before the session logs
    // at 850. Nothing here compares identifiers, so a new rule needs one that no other rule uses.
    return rules;
}

// Gives the rules for the home of the user running the program. They are built on the first call
// and shared by all later ones, so a change of home or environment after that call has no effect
// on them. The rule groups read the lists of folders at the top, which are themselves filled while
// the program starts, so the first call belongs after start-up and not in the initializer of
// another global object.
const std::vector<ClassificationRule>& linuxRules() {
    // A local static is initialized once even when several threads arrive together: the others
    // wait for the first to finish. If building the rules throws, the static stays unset and the
    // next call tries again. The call on the right has an argument and so picks the overload
    // above, not this function. The lambda hands on what getenv returns, which is a null pointer
    // for a variable that is not set, so LinuxPlaces learns which variables are missing.
    static const std::vector<ClassificationRule> rules = linuxRules(
        LinuxPlaces::of(SystemPaths::realHomeURL(), [](const char* name) { return std::getenv(name); }));
    // Callers get a reference to the one shared list, valid until the program's static objects are
    // destroyed. It is const, so a caller that wants to add or change rules has to copy the list,
    // or build its own with the overload that takes places.
    return rules;
}

} // namespace sorvik::BuiltInRules
