// The Linux rules: which one covers each place of a Linux home /home/me, where they look when the
// XDG variables move the home's folders, and how they sit beside the 84 built-in rules.
#include "SorvikClassification/BuiltInRules.hpp"
#include "SorvikClassification/RuleCatalog.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <gtest/gtest.h>
#include <map>

namespace sorvik {
namespace {

using enum NodeKind;

// The components of the home folder, in the form ClassificationLocation takes them. They let a
// path such as /home/me/.cache be matched by a pattern that starts at the home.
const std::vector<std::string> home{"home", "me"};

// Gives the context only a place and a kind, so the tests depend on path, name, extension and kind
// alone. The kind defaults to a folder because most places are folders.
ClassificationContext at(const std::string& path, NodeKind kind = directory) {
    return ClassificationContext(ClassificationLocation(path, home), std::nullopt, kind);
}

// Turns "no rule matched" into an empty string, so that a table of cases can expect it like any
// identifier.
std::string firstRule(const RuleCatalog& catalog, const ClassificationContext& context) {
    const auto found = catalog.firstMatchingRule(context);
    return found ? found->rule->id() : "";
}

// Looks up every place twice, once among all rules and once with the filter made for its parent
// folder. Both lookups must agree, since a filter may save work but must not change the verdict.
TEST(BuiltInLinuxRules, EachPlaceOfALinuxHomeReceivesItsRule) {
    // An empty identifier means that no top-level rule matches the item itself; a verdict
    // inherited from a folder above is not looked at here. Several paths occur with two kinds to
    // pin the kind condition: the cache folder of org.gimp.GIMP has a rule, a file of that name
    // has none. Neighbours pin the order and the limits of rules: .cache/pip gets the package
    // manager rule while .cache/some-app gets the general one, and image.deb as a folder falls
    // back to downloads.item because an extension condition needs a file or package.
    const std::vector<std::tuple<std::string, NodeKind, std::string>> cases{
        {"/home/me/.local/share/Trash", directory, "linux.trash"},
        {"/home/me/.local/share/Trash/files", directory, ""}, // inherits the Trash's rule
        {"/home/me/.local/share/trash-old", directory, "linux.appdata.xdg-data"},
        {"/home/me/.cache/some-app", directory, "linux.cache.xdg"},
        {"/home/me/.cache/pip", directory, "cache.package-managers"},
        {"/home/me/.cache/thumbnails", directory, "linux.cache.thumbnails"},
        {"/home/me/.thumbnails", directory, "linux.cache.thumbnails"},
        {"/home/me/.var/app/org.gimp.GIMP", directory, "linux.appdata.flatpak-app"},
        {"/home/me/.var/app/org.gimp.GIMP/cache", directory, "linux.cache.flatpak-app"},
        {"/home/me/.var/app/org.gimp.GIMP/cache", file, ""},
        {"/home/me/.var/app/org.gimp.GIMP/config", directory, ""},
        {"/home/me/snap/firefox", directory, "linux.appdata.snap"},
        {"/home/me/snap/firefox/common/.cache", directory, "linux.cache.snap"},
        {"/home/me/snap/firefox/4336/.cache", directory, "linux.cache.snap"},
        {"/home/me/snap/firefox/4336/.mozilla", directory, ""},
        {"/home/me/.config/Code/Cache", directory, "linux.cache.electron-app"},
        {"/home/me/.config/Code/CachedData", directory, "linux.cache.electron-app"},
        {"/home/me/.config/Slack/Service Worker/CacheStorage", directory, "linux.cache.electron-app"},
        {"/home/me/.config/discord/DawnCache", directory, "linux.cache.electron-app"},
        {"/home/me/.config/google-chrome/Default/Cache", directory, "linux.cache.browser-profile"},
        {"/home/me/.config/google-chrome/Profile 1/Code Cache", directory, "linux.cache.browser-profile"},
        {"/home/me/.config/chromium/Default/GPUCache", directory, "linux.cache.browser-profile"},
        {"/home/me/.config/BraveSoftware/Brave-Browser/Default/Cache", directory,
         "linux.cache.browser-profile"},
        {"/home/me/.config/google-chrome/Default", directory, ""},
        {"/home/me/.mozilla", directory, "linux.appdata.mozilla"},
        {"/home/me/.thunderbird", directory, "linux.appdata.thunderbird"},
        {"/home/me/.var/app/com.slack.Slack/config/Slack/GPUCache", directory, "linux.cache.flatpak-web"},
        {"/home/me/.var/app/com.google.Chrome/config/google-chrome/Default/Service Worker/CacheStorage",
         directory, "linux.cache.flatpak-web"},
        {"/home/me/.var/app/com.slack.Slack/config/Slack/storage", directory, ""},
        {"/home/me/.config/google-chrome/GrShaderCache", directory, "linux.cache.electron-app"},
        {"/home/me/.config/google-chrome/Default/GraphiteDawnCache", directory,
         "linux.cache.browser-profile"},
        {"/home/me/.config/Slack/logs", directory, "linux.logs.app"},
        {"/home/me/.config/Slack/logs", file, ""},
        {"/home/me/.mozilla/firefox/x.default/cache2", directory, "linux.cache.mozilla-profile"},
        {"/home/me/.thunderbird/x.default/startupCache", directory, "linux.cache.mozilla-profile"},
        {"/home/me/snap/thunderbird/common/.thunderbird/x.default/cache2", directory,
         "linux.cache.mozilla-profile"},
        {"/home/me/.nvm/.cache", directory, "linux.cache.toolchain-downloads"},
        {"/home/me/.pyenv/cache", directory, "linux.cache.toolchain-downloads"},
        {"/home/me/.rustup/downloads", directory, "linux.cache.toolchain-downloads"},
        {"/home/me/.rustup/tmp", directory, "linux.cache.toolchain-downloads"},
        {"/home/me/miniforge3/pkgs", directory, "linux.cache.toolchain-downloads"},
        {"/home/me/.local/share/Steam/appcache/httpcache", directory, "linux.cache.steam"},
        {"/home/me/.steam/debian-installation/depotcache", directory, "linux.cache.steam"},
        {"/home/me/.local/share/Steam/logs", directory, "linux.logs.app"},
        {"/home/me/.docker/buildx/cache", directory, "linux.cache.docker-buildx"},
        {"/home/me/.mozilla/firefox/x.default/logins.json", file, "linux.credentials.password-stores"},
        {"/home/me/.thunderbird/x.default/key4.db", file, "linux.credentials.password-stores"},
        {"/home/me/.config/chromium/Default/Login Data", file, "linux.credentials.password-stores"},
        {"/home/me/.config/chromium/Default/Login Data", directory, ""},
        {"/home/me/.conda/envs/ml", directory, "linux.toolchains.conda"},
        {"/home/me/anaconda3", directory, "linux.toolchains.conda"},
        {"/home/me/miniconda3/envs/web", directory, "linux.toolchains.conda"},
        {"/home/me/.conda", directory, ""},
        {"/home/me/.minecraft", directory, "linux.games.installs"},
        {"/home/me/.minecraft/saves", directory, "linux.userdata.game-saves"},
        {"/home/me/Games/celeste", directory, "linux.games.installs"},
        {"/home/me/.local/share/Steam/steamapps/common/Portal", directory, "linux.games.installs"},
        {"/home/me/Games/Heroic/Prefixes/default", directory, "linux.games.prefixes"},
        {"/home/me/.steam/steam/steamapps/compatdata/620", directory, "linux.games.prefixes"},
        {"/home/me/.local/share/bottles/bottles/Gaming", directory, "linux.games.prefixes"},
        {"/home/me/VirtualBox VMs/Debian", directory, "linux.vm.virtualbox"},
        {"/home/me/VirtualBox VMs/Debian/Debian.vbox", file, "linux.vm.virtualbox-settings"},
        {"/home/me/Machines/Test.vbox", directory, "vm.bundles"},
        {"/home/me/.mozilla/firefox/x.default", directory, ""},
        {"/home/me/.config/google-chrome", directory, "linux.settings.xdg-config"},
        {"/home/me/.config/Code/User/settings.json", file, ""},
        {"/home/me/.local/share/Steam", directory, "linux.appdata.xdg-data"},
        {"/home/me/.local/share/Steam/steamapps/shadercache", directory, "linux.cache.steam-shaders"},
        {"/home/me/.steam/steam/steamapps/shadercache", directory, "linux.cache.steam-shaders"},
        {"/home/me/.local/share/baloo", directory, "linux.index.files"},
        {"/home/me/.cache/tracker3", directory, "linux.index.files"},
        {"/home/me/.local/share/flatpak", directory, "linux.appdata.flatpak-installation"},
        {"/home/me/.local/share/containers", directory, "linux.appdata.containers"},
        {"/home/me/.local/share/containers", file, "linux.appdata.xdg-data"},
        {"/home/me/.xsession-errors", file, "linux.logs.session"},
        {"/home/me/.xsession-errors.old", file, "linux.logs.session"},
        {"/home/me/.local/share/xorg/Xorg.0.log", file, "linux.logs.session"},
        {"/home/me/.local/state/nvim/log", file, "linux.logs.session"},
        {"/home/me/.local/state/wireplumber/log", directory, "linux.logs.session"},
        {"/home/me/Downloads/tool_1.2_amd64.deb", file, "linux.installer.downloads"},
        {"/home/me/Downloads/old/tool-1.2.x86_64.rpm", file, "linux.installer.downloads"},
        {"/home/me/Downloads/Editor.AppImage", file, "linux.installer.downloads"},
        {"/home/me/Downloads/org.app.flatpakref", file, "linux.installer.downloads"},
        {"/home/me/Downloads/tool.snap", file, "linux.installer.downloads"},
        {"/home/me/Downloads/driver.run", file, "linux.installer.downloads"},
        {"/home/me/Downloads/debian-12.iso", file, "linux.installer.downloads"},
        {"/home/me/Downloads/image.deb", directory, "downloads.item"},
        {"/home/me/Downloads/tool.bin", file, "downloads.item"},
        {"/home/me/Documents/tool.deb", file, "location.documents"},
    };
    const auto& catalog = RuleCatalog::builtIn();
    for (const auto& [path, kind, expected] : cases) {
        const auto context = at(path, kind);
        // The kind is printed with the path because the path alone does not identify a case.
        EXPECT_EQ(firstRule(catalog, context), expected) << path << " (" << rawValue(kind) << ")";
        // Cutting at the last slash gives the parent folder: /home/me/.cache/pip becomes
        // /home/me/.cache. A filter is made for a folder and holds for its direct children, so
        // passing the item's own path here would test the wrong level.
        const auto filter = catalog.childRuleFilter(
            ClassificationLocation(std::string_view(path).substr(0, path.rfind('/')), home));
        // The filter narrows only the generic rules. A failure here, with the check above passing,
        // therefore points to a generic rule that the filter left out although it can match a
        // child of this folder.
        const auto filtered = catalog.firstMatchingRule(context, &filter);
        EXPECT_EQ(filtered ? filtered->rule->id() : "", expected) << path << " with its folder's filter";
    }
}

// Checks what holds for the whole set first, then the verdicts of a few chosen rules. The map
// built in the loop serves the second part.
TEST(BuiltInLinuxRules, EveryRuleIsExplainedInLinuxWords) {
    const auto& rules = BuiltInRules::linuxRules();
    // Holds pointers into the rules, which stay valid because the reference above keeps the list
    // in reach for the whole test.
    std::map<std::string, const ClassificationRule*> byID;
    for (const auto& rule : rules) {
        EXPECT_TRUE(rule.id().starts_with("linux.")) << rule.id();
        // The emplace fails for an identifier already present, which reveals duplicates.
        // RuleCatalog refuses repeated identifiers with an exception, so a duplicate would
        // otherwise surface only when a catalogue is built.
        EXPECT_TRUE(byID.emplace(rule.id(), &rule).second) << rule.id() << " occurs twice";
        EXPECT_FALSE(rule.evidence().empty()) << rule.id();
        // Zero is refused and one is allowed: a rule that matches must claim at least some
        // confidence.
        EXPECT_GT(rule.confidence(), 0) << rule.id();
        EXPECT_LE(rule.confidence(), 1) << rule.id();
        // These words belong to macOS and would mislead a Linux user. The search is for a
        // case-sensitive substring, so "Machine" in an explanation fails too because it begins
        // with "Mac", while a lower-case "library" passes.
        for (const auto* word : {"Mac", "Finder", "Library"}) {
            EXPECT_EQ(rule.explanationTemplate().find(word), std::string::npos) << rule.id();
            for (const auto& line : rule.evidence())
                EXPECT_EQ(line.find(word), std::string::npos) << rule.id();
        }
    }
    // These folders hold an application's data together with its caches. Container scope lets the
    // whole catalogue be tried inside, which is how a Flatpak application's cache folder gets its
    // own rule; under subtree scope only refinements would be tried there. High risk is what
    // remains for contents without a rule of their own.
    for (const auto* id : {"linux.appdata.flatpak-app", "linux.appdata.snap",
                           "linux.appdata.flatpak-installation", "linux.appdata.containers"}) {
        // Stops the test when the rule is absent, since operator[] on the map would insert a null
        // pointer and the next line would follow it.
        ASSERT_TRUE(byID.contains(id)) << id;
        EXPECT_EQ(byID[id]->safety(), SafetyLevel::highRisk) << id;
        EXPECT_EQ(byID[id]->scope(), RuleScope::container) << id;
    }
    EXPECT_EQ(byID["linux.index.files"]->safety(), SafetyLevel::reviewRequired);
    EXPECT_EQ(byID["linux.trash"]->category(), FileCategory::trash);
    EXPECT_EQ(byID["linux.installer.downloads"]->category(), FileCategory::oldInstallers);
}

// The folders that XDG variables and user-dirs.dirs name are looked at beside the usual ones.
TEST(BuiltInLinuxRules, FollowTheXdgFolders) {
    // The home lies in a fixture folder because the places are partly read from a file in it. Only
    // the lookup of places uses this folder; the classification further down works on path texts.
    FixtureBuilder fixture("BuiltInLinuxRules");
    const auto root = fixture.path("home");
    // The value begins with $HOME as desktop systems write it. It must come out as ~/Descargas,
    // not as the literal text.
    fixture.file("home/.config/user-dirs.dirs", std::string_view("XDG_DOWNLOAD_DIR=\"$HOME/Descargas\"\n"));
    // One variable for each form of value: a folder inside the home, an absolute folder outside it
    // with a trailing slash, a relative path, and the home itself.
    const std::map<std::string, std::string> variables{
        {"XDG_CACHE_HOME", root + "/.var-cache"},
        {"XDG_DATA_HOME", "/srv/data/me/"},
        {"XDG_CONFIG_HOME", "relative/config"},
        {"XDG_STATE_HOME", root},
    };
    // Stands in for getenv and returns null for an unset variable, so the real environment of the
    // machine cannot affect the result. The returned pointers stay valid because the map is
    // constant and outlives the calls.
    const auto environment = [&](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    };
    const auto places = LinuxPlaces::of(root, environment);
    // The usual folder stays first and the named one is added after it, since older data may
    // remain there. A folder inside the home is written with ~, so root + "/.var-cache" becomes
    // ~/.var-cache.
    EXPECT_EQ(places.cache, (std::vector<std::string>{"~/.cache", "~/.var-cache"}));
    // A folder outside the home stays absolute and loses its trailing slash.
    EXPECT_EQ(places.data, (std::vector<std::string>{"~/.local/share", "/srv/data/me"}));
    // The XDG specification has relative paths ignored, so only the usual folder is left.
    EXPECT_EQ(places.config, std::vector<std::string>{"~/.config"});
    // The home itself is refused as the state folder; otherwise everything directly in the home
    // would count as application state.
    EXPECT_EQ(places.state, std::vector<std::string>{"~/.local/state"});
    EXPECT_EQ(places.downloads, (std::vector<std::string>{"~/Downloads", "~/Descargas"}));
    // With no variables and a home that has no user-dirs.dirs, the result must equal the default
    // places.
    const auto none = [](const char*) -> const char* { return nullptr; };
    EXPECT_EQ(LinuxPlaces::of(fixture.path("nobody"), none), LinuxPlaces{});
    // Two more values that must add nothing: the root of the file system, which would cover far
    // too much, and a path with an asterisk in it.
    const std::map<std::string, std::string> odd{{"XDG_CACHE_HOME", "/"}, {"XDG_DATA_HOME", root + "/a*b"}};
    const auto oddPlaces = LinuxPlaces::of(root, [&](const char* name) -> const char* {
        const auto found = odd.find(name);
        return found == odd.end() ? nullptr : found->second.c_str();
    });
    EXPECT_EQ(oddPlaces.cache, std::vector<std::string>{"~/.cache"});
    EXPECT_EQ(oddPlaces.data, std::vector<std::string>{"~/.local/share"});

    // The Linux rules go in as the appended set, so the positions of the built-in rules do not
    // depend on them.
    const RuleCatalog catalog(BuiltInRules::all(), BuiltInRules::linuxRules(places));
    // Extra folders must widen existing rules instead of adding new ones. Stored rule indexes are
    // positions in the catalogue, and a count that varied with the environment could shift them.
    EXPECT_EQ(BuiltInRules::linuxRules(places).size(), BuiltInRules::linuxRules(LinuxPlaces{}).size());
    // Both the usual and the moved folders must be covered, as .cache/app and .var-cache/app show.
    // The specific rules must still win in a moved folder: tracker3 gets the index rule, not the
    // general cache rule. The home can be /home/me here, although the places were read from the
    // fixture, because patterns that begin with ~ fit whatever home the location names.
    const std::vector<std::tuple<std::string, NodeKind, std::string>> cases{
        {"/home/me/.var-cache/app", directory, "linux.cache.xdg"},
        {"/home/me/.var-cache/tracker3", directory, "linux.index.files"},
        {"/home/me/.cache/app", directory, "linux.cache.xdg"},
        {"/srv/data/me/Trash", directory, "linux.trash"},
        {"/srv/data/me/baloo", directory, "linux.index.files"},
        {"/home/me/.local/share/Trash", directory, "linux.trash"},
        {"/home/me/Descargas/tool.deb", file, "linux.installer.downloads"},
        {"/home/me/Downloads/tool.deb", file, "linux.installer.downloads"},
    };
    for (const auto& [path, kind, expected] : cases) {
        // A path under /srv gets an empty home, because /home/me is not part of it. Its rule must
        // then be found through the absolute pattern /srv/data/me.
        const ClassificationContext context(
            ClassificationLocation(path, path.starts_with("/home/me") ? home : std::vector<std::string>{}),
            std::nullopt, kind);
        EXPECT_EQ(firstRule(catalog, context), expected) << path;
    }
}

} // namespace
} // namespace sorvik
