/*
 * Fills a fixture with a Linux home folder for tests and makes the classification engine that
 * judges it. A private table of rows gives each file's path, size, fill and age. build() turns the
 * rows into builder calls, after the settings file for the user's folders and the structural
 * folders, and sets the folders' dates last, because adding a file moves its folder's modification
 * time. The two public lists name places of the same home, so they, the table and the constants in
 * LinuxHome::Path have to change together.
 */
#include "SorvikTestSupport/LinuxHome.hpp"

#include <algorithm>
#include <string>

namespace sorvik {

namespace {

// Both constants are 64-bit, so that a product such as 8 * GiB (8'589'934'592 bytes) does not
// overflow a 32-bit int.
constexpr std::int64_t MiB = 1'048'576;
constexpr std::int64_t GiB = 1024 * MiB;

// Decides which builder call makes the item: file() for filled, sparseFile() for sparse. The three
// sparse rows claim 14 GiB between them (8, 2 and 4), which a test machine's disk should not have
// to hold.
enum class Fill { filled, sparse };

// One file of the home. Rows are given by position, so the order of the fields matters; a row that
// stops after the size is filled and carries the old date.
struct Item {
    std::string path; // relative to the home folder
    std::int64_t size;
    Fill fill = Fill::filled;
    bool recent = false;
};

// Builder paths start at the fixture's root, while the tables here start at the home: ".ssh"
// becomes "home/.ssh". Nothing is normalised, so the argument must have no leading slash.
std::string inHome(std::string_view relative) {
    return "home/" + std::string(relative);
}

// Joins with one slash; the name may itself hold folders, as in ".thumbnails" and
// "normal/0a1b.png", which give ".thumbnails/normal/0a1b.png".
std::string under(std::string_view folder, std::string_view name) {
    return std::string(folder) + "/" + std::string(name);
}

// One row for each file; folders that hold no file come from structuralFolders() instead. Some
// places lie inside one another: flatpakCache is a subfolder of flatpakApp, and nvmNpmDependencies
// continues nvmGlobal, so "semver/index.js" lands inside the npm package that also holds
// "npm/package.json". An entry of credentialStores() needs a row here that is the store or lies in
// it, or the built home lacks that store. Changing a Path constant moves the rows that use it, but
// not the rows that spell their path out.
std::vector<Item> items() {
    using Path = LinuxHome::Path;
    // std::string has no implicit conversion from std::string_view, hence the explicit one where a
    // Path constant is a whole file; under() returns a string already.
    return {
        {std::string(Path::trashedFile), 2 * MiB},
        {std::string(Path::trashRecord), 128},
        {under(Path::appCache, "blobs/one.bin"), 2 * MiB},
        {under(Path::activeCache, "state.bin"), 2 * MiB, Fill::filled, true},
        {under(Path::thumbnails, "large/0a1b.png"), MiB},
        {under(Path::oldThumbnails, "normal/0a1b.png"), MiB},
        {under(Path::jetBrains, "IntelliJIdea2024.1/LocalHistory/changes.storageData"), 2 * MiB},
        {under(Path::flatpakApp, "config/GIMP/gimprc"), 4 * 1024},
        {under(Path::flatpakCache, "fontconfig/cache.bin"), 2 * MiB},
        {under(Path::snapApp, "common/.mozilla/firefox/x.default/places.sqlite"), MiB},
        {under(Path::snapCommonCache, "mozilla/firefox/cache2/entry"), 2 * MiB},
        {under(Path::snapRevisionCache, "chromium/Default/Cache/data_1"), 2 * MiB},
        {under(Path::electronCache, "data_1"), 2 * MiB},
        {under(Path::electronCachedData, "abc/data.bin"), MiB},
        {under(Path::profileCache, "Cache_Data/data_1"), 2 * MiB},
        {under(Path::profileCodeCache, "js/index"), MiB},
        {std::string(Path::profileHistory), 2 * MiB},
        {".config/google-chrome/Default/Login Data", 64 * 1024},
        {".config/Code/User/settings.json", 4 * 1024},
        {under(Path::shaderCache, "440/fozpipelinesv6/steamapprun_pipeline_cache.foz"), 2 * MiB},
        {std::string(Path::steamGame), 8 * GiB, Fill::sparse},
        {under(Path::baloo, "index"), 2 * MiB},
        {under(Path::tracker, "files/meta.db"), 2 * MiB},
        {under(Path::flatpak, "runtime/org.gnome.Platform/x86_64/46/active/files/lib.so"), 2 * GiB,
         Fill::sparse},
        {std::string(Path::containerVolume), MiB},
        {std::string(Path::sessionLog), 2 * MiB},
        {std::string(Path::xorgLog), MiB},
        {std::string(Path::deb), 2 * MiB},
        {std::string(Path::rpm), 2 * MiB},
        {std::string(Path::appImage), 2 * MiB},
        {std::string(Path::iso), 2 * MiB},
        {std::string(Path::video), 4 * GiB, Fill::sparse},
        {"Documents/thesis.odt", MiB},
        {under(Path::music, "song.flac"), MiB},
        {".local/share/keyrings/login.keyring", 4 * 1024},
        {".local/share/kwalletd/kdewallet.kwl", 4 * 1024},
        {".pki/nssdb/cert9.db", 2 * MiB},
        {".mozilla/firefox/abc.default-release/logins.json", 4 * 1024},
        {".mozilla/firefox/abc.default-release/key4.db", 2 * MiB},
        {".var/app/org.mozilla.firefox/.mozilla/firefox/x.default/logins.json", 4 * 1024},
        {"snap/firefox/common/.mozilla/firefox/x.default/key4.db", 2 * MiB},
        {".ssh/id_ed25519", 512},
        {".local/bin/tool", MiB},
        // Folders around password stores and other secrets.
        {std::string(Path::thunderbirdPasswords), 4 * 1024},
        {std::string(Path::thunderbirdKeys), 256 * 1024},
        {under(Path::thunderbird, "p.default-release/ImapMail/imap.example.org/INBOX"), 4 * MiB},
        {".mozilla/firefox/abc.default-release/places.sqlite", 4 * MiB},
        {".mozilla/firefox/abc.default-release/cookies.sqlite", 512 * 1024},
        {under(Path::chrome, "Default/Cookies"), 256 * 1024},
        {under(Path::chrome, "Default/Web Data"), 256 * 1024},
        {under(Path::chromium, "Default/Cookies"), 4 * MiB},
        {under(Path::flatpakFirefox, ".mozilla/firefox/x.default/places.sqlite"), 4 * MiB},
        {under(Path::oldWallet, "kdewallet.kwl"), 4 * 1024},
        {".kde/share/config/kdeglobals", 2 * MiB},
        {std::string(Path::cargoCredentials), 1024},
        {".cargo/registry/cache/index.crates.io-6f17d22bba15001f/serde-1.0.197.crate", 2 * MiB},
        {std::string(Path::mavenSecurity), 1024},
        {".m2/repository/org/example/lib/1.0/lib-1.0.jar", 2 * MiB},
        {std::string(Path::rclone), 1024},
        {std::string(Path::githubCli), 1024},
        // A toolchain's global packages.
        {under(Path::nvmGlobal, "typescript/lib/typescript.js"), 2 * MiB},
        {under(Path::nvmGlobal, "npm/package.json"), 4 * 1024},
        {under(Path::nvmNpmDependencies, "semver/index.js"), MiB},
        {under(Path::voltaGlobal, "yarn/lib/cli.js"), MiB},
        {under(Path::localGlobal, "pnpm/dist/pnpm.cjs"), 2 * MiB},
        // Caches that rebuild themselves.
        {under(Path::flatpakElectron, "Cache/Cache_Data/data_1"), MiB},
        {under(Path::flatpakElectron, "Code Cache/js/index"), MiB},
        {under(Path::flatpakElectron, "GPUCache/data_1"), MiB},
        {under(Path::flatpakElectron, "Service Worker/CacheStorage/ab/index"), MiB},
        {under(Path::slack, "Cache/Cache_Data/data_1"), MiB},
        {under(Path::slack, "logs/webapp-console.log"), MiB},
        {".config/discord/Code Cache/js/index", MiB},
        {".config/Code/logs/20261201T101010/main.log", MiB},
        {under(Path::firefoxStartupCache, "scriptCache-current.bin"), MiB},
        {under(Path::thunderbirdCache, "entries/0A1B"), MiB},
        {under(Path::chrome, "ShaderCache/data_1"), MiB},
        {under(Path::chrome, "GrShaderCache/data_1"), MiB},
        {under(Path::chrome, "GraphiteDawnCache/data_1"), MiB},
        {".nvm/.cache/bin/node-v20.11.0-linux-x64/node-v20.11.0-linux-x64.tar.xz", MiB},
        {".pyenv/cache/Python-3.12.2.tar.xz", MiB},
        {".rustup/downloads/3d4f8a", MiB},
        {".rustup/tmp/rustc-nightly.partial", MiB},
        {under(Path::steam, "appcache/httpcache/0a/1b2c"), MiB},
        {under(Path::steam, "depotcache/228990_manifest"), MiB},
        {under(Path::steam, "logs/content_log.txt"), MiB},
        {under(Path::buildxCache, "blobs/sha256/0a1b2c"), MiB},
        {std::string(Path::dockerConfig), 1024},
        // Files of a whole.
        {std::string(Path::condaLibrary), 2 * MiB},
        {".conda/pkgs/numpy-1.26.4-py312.conda", 2 * MiB},
        {std::string(Path::minicondaLibrary), 2 * MiB},
        {under(Path::minicondaPackages, "numpy-1.26.4-py312.conda"), 2 * MiB},
        {std::string(Path::minecraftWorld), 2 * MiB},
        {std::string(Path::minecraftGame), 2 * MiB},
        {std::string(Path::heroicPrefixFile), 4 * MiB},
        {std::string(Path::lutrisGameFile), 2 * MiB},
        {std::string(Path::bottleFile), 2 * MiB},
        {std::string(Path::compatdataFile), 2 * MiB},
        {std::string(Path::virtualMachineSettings), 16 * 1024},
        {under(Path::virtualMachine, "Debian.vdi"), 2 * MiB},
    };
}

} // namespace

// The list is built on the first call and shared by later ones, and its views point at literals,
// so callers may keep the reference. Parents stand before their subfolders, and the music folder
// is listed under its renamed path, not as "Music".
const std::vector<std::string_view>& LinuxHome::structuralFolders() {
    static const std::vector<std::string_view> folders{
        ".var",
        ".var/app",
        "snap",
        ".local",
        ".local/share",
        ".local/state",
        ".local/bin",
        ".config",
        ".cache",
        "Desktop",
        "Documents",
        "Downloads",
        Path::music,
        "Pictures",
        "Public",
        "Templates",
        Path::videos,
        ".local/share/Trash",
        ".local/share/Trash/files",
    };
    return folders;
}

// Some stores are listed as a folder and again as something inside it (keyrings and login.keyring,
// .pki and .pki/nssdb), so going through the list covers both levels. Others are single files
// beside ordinary data, such as Login Data next to History in the Chrome profile; there the entry
// names the file and not its folder.
const std::vector<std::string_view>& LinuxHome::credentialStores() {
    static const std::vector<std::string_view> stores{
        ".local/share/keyrings",
        ".local/share/keyrings/login.keyring",
        ".local/share/kwalletd",
        ".pki",
        ".pki/nssdb",
        ".mozilla/firefox/abc.default-release/logins.json",
        ".mozilla/firefox/abc.default-release/key4.db",
        ".config/google-chrome/Default/Login Data",
        ".var/app/org.mozilla.firefox/.mozilla/firefox/x.default/logins.json",
        "snap/firefox/common/.mozilla/firefox/x.default/key4.db",
        ".ssh",
        Path::thunderbirdPasswords,
        Path::thunderbirdKeys,
        Path::oldWallet,
        Path::cargoCredentials,
        Path::mavenSecurity,
        Path::rclone,
        Path::githubCli,
        Path::dockerConfig,
    };
    return stores;
}

// The result holds just the path: it neither keeps the fixture alive nor removes the folder.
LinuxHome LinuxHome::build(FixtureBuilder& fixture, Date now) {
    // Both dates are counted back from the given date and not from the clock, so a run can be
    // repeated: with now at 12:00, recent is 07:12 the same day.
    const auto old = now.adding(-oldAge);
    const auto recent = now.adding(-recentAge);
    fixture.directory("home");
    // A German desktop renames the music folder; the other folders keep their English names.
    fixture.file("home/.config/user-dirs.dirs",
                 std::string_view("# written by xdg-user-dirs-update\nXDG_MUSIC_DIR=\"$HOME/Musik\"\n"
                                  "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"),
                 old);
    // Desktop, Pictures, Public, Templates and .local/state get no file from items(), so they
    // exist only because of this loop. The settings file above already lies in .config, so
    // directory() has to accept a folder that exists.
    for (const auto& folder : structuralFolders())
        fixture.directory(inHome(folder));
    for (const auto& item : items()) {
        // Only the active cache's state.bin is marked recent.
        const auto date = item.recent ? recent : old;
        if (item.fill == Fill::sparse)
            fixture.sparseFile(inHome(item.path), item.size, date);
        else
            fixture.file(inHome(item.path), item.size, date);
    }
    // Has to follow the last file, since creating an entry sets its folder's modification time to
    // the present. The list at the end names the folders to leave alone: the home, which keeps its
    // time of building, and the active cache, which is dated next.
    fixture.setDirectoryModificationDates("home", old, {"home", inHome(Path::activeCache)});
    // Dating a folder leaves its parent's modification time as it was, so .cache stays old.
    fixture.setModificationDate(recent, inHome(Path::activeCache));
    return LinuxHome(fixture.url("home"));
}

// Trims a copy of the roots, not the policy's own list. Entries are compared whole: "/var" goes,
// while one such as "/var/lib" would stay. With "/tmp" still among the roots, the home of a
// fixture made there would lie inside a system root.
ClassificationEngine linuxClassificationEngineForFixture(std::string_view home) {
    auto roots = ProtectedPathPolicy::liveSystemRoots();
    std::erase_if(roots, [](const std::string& root) {
        return root == "/tmp" || root == "/var" || root == "/private";
    });
    return ClassificationEngine(home, RuleCatalog::builtIn(), roots);
}

} // namespace sorvik
