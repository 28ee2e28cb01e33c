// A small Linux home folder, built inside a fixture, laid out as the freedesktop specifications,
// Flatpak, snap and the common desktop programs lay it out: the structural folders (the user's
// folders renamed in user-dirs.dirs as a localised desktop does), the credential stores and the
// browser, mail and developer folders around them, the caches, the Trash, file indexes, application
// data, toolchains, games, a virtual machine, session logs and downloaded installers. Sizes are
// small and fixed; large items are sparse; dates are fixed relative to a reference date.
#pragma once

#include "SorvikClassification/ClassificationEngine.hpp"
#include "SorvikCore/Date.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <filesystem>
#include <string_view>
#include <vector>

namespace sorvik {

class LinuxHome {
public:
    // The places, relative to the home folder.
    struct Path {
        static constexpr std::string_view music = "Musik"; // XDG_MUSIC_DIR in user-dirs.dirs
        static constexpr std::string_view videos = "Videos";
        static constexpr std::string_view trashedFile = ".local/share/Trash/files/old-report.pdf";
        static constexpr std::string_view trashRecord = ".local/share/Trash/info/old-report.pdf.trashinfo";
        static constexpr std::string_view appCache = ".cache/some-app";
        static constexpr std::string_view activeCache = ".cache/active-app";
        static constexpr std::string_view thumbnails = ".cache/thumbnails";
        static constexpr std::string_view oldThumbnails = ".thumbnails";
        static constexpr std::string_view jetBrains = ".cache/JetBrains";
        static constexpr std::string_view flatpakApp = ".var/app/org.gimp.GIMP";
        static constexpr std::string_view flatpakCache = ".var/app/org.gimp.GIMP/cache";
        static constexpr std::string_view snapApp = "snap/firefox";
        static constexpr std::string_view snapCommonCache = "snap/firefox/common/.cache";
        static constexpr std::string_view snapRevisionCache = "snap/chromium/2904/.cache";
        static constexpr std::string_view electronCache = ".config/Code/Cache";
        static constexpr std::string_view electronCachedData = ".config/Code/CachedData";
        static constexpr std::string_view profileCache = ".config/google-chrome/Default/Cache";
        static constexpr std::string_view profileCodeCache = ".config/google-chrome/Default/Code Cache";
        static constexpr std::string_view profileHistory = ".config/google-chrome/Default/History";
        static constexpr std::string_view shaderCache = ".local/share/Steam/steamapps/shadercache";
        static constexpr std::string_view steamGame = ".local/share/Steam/steamapps/common/Game/data.pak";
        static constexpr std::string_view baloo = ".local/share/baloo";
        static constexpr std::string_view tracker = ".cache/tracker3";
        static constexpr std::string_view flatpak = ".local/share/flatpak";
        static constexpr std::string_view containers = ".local/share/containers";
        static constexpr std::string_view containerVolume =
            ".local/share/containers/storage/volumes/db/_data/base.sqlite";
        static constexpr std::string_view sessionLog = ".xsession-errors";
        static constexpr std::string_view xorgLog = ".local/share/xorg/Xorg.0.log";
        static constexpr std::string_view deb = "Downloads/tool_1.2_amd64.deb";
        static constexpr std::string_view rpm = "Downloads/tool-1.2.x86_64.rpm";
        static constexpr std::string_view appImage = "Downloads/Editor.AppImage";
        static constexpr std::string_view iso = "Downloads/debian-12.iso";
        static constexpr std::string_view video = "Videos/holiday.mkv";

        // Folders around password stores and other secrets.
        static constexpr std::string_view thunderbird = ".thunderbird";
        static constexpr std::string_view thunderbirdPasswords = ".thunderbird/p.default-release/logins.json";
        static constexpr std::string_view thunderbirdKeys = ".thunderbird/p.default-release/key4.db";
        static constexpr std::string_view firefoxPasswords =
            ".mozilla/firefox/abc.default-release/logins.json";
        static constexpr std::string_view firefoxKeys = ".mozilla/firefox/abc.default-release/key4.db";
        static constexpr std::string_view chrome = ".config/google-chrome";
        static constexpr std::string_view chromium = ".config/chromium"; // cookies, no passwords
        static constexpr std::string_view flatpakFirefox = ".var/app/org.mozilla.firefox";
        static constexpr std::string_view oldWallet = ".kde/share/apps/kwallet";
        static constexpr std::string_view cargoCredentials = ".cargo/credentials.toml";
        static constexpr std::string_view mavenSecurity = ".m2/settings-security.xml";
        static constexpr std::string_view rclone = ".config/rclone/rclone.conf";
        static constexpr std::string_view githubCli = ".config/gh/hosts.yml";
        // A toolchain's global packages.
        static constexpr std::string_view nvmGlobal = ".nvm/versions/node/v20.11.0/lib/node_modules";
        static constexpr std::string_view nvmNpmDependencies =
            ".nvm/versions/node/v20.11.0/lib/node_modules/npm/node_modules";
        static constexpr std::string_view voltaGlobal = ".volta/tools/image/packages/yarn/lib/node_modules";
        static constexpr std::string_view localGlobal = ".local/lib/node_modules";
        // Caches that rebuild themselves.
        static constexpr std::string_view flatpakElectron = ".var/app/com.slack.Slack/config/Slack";
        static constexpr std::string_view slack = ".config/Slack";
        static constexpr std::string_view firefoxStartupCache =
            ".mozilla/firefox/abc.default-release/startupCache";
        static constexpr std::string_view thunderbirdCache = ".thunderbird/p.default-release/cache2";
        static constexpr std::string_view steam = ".local/share/Steam";
        static constexpr std::string_view buildxCache = ".docker/buildx/cache";
        static constexpr std::string_view dockerConfig = ".docker/config.json";
        // Files of a whole.
        static constexpr std::string_view condaLibrary = ".conda/envs/ml/lib/libtorch_cpu.so";
        static constexpr std::string_view minicondaLibrary = "miniconda3/envs/web/lib/libpython3.12.so";
        static constexpr std::string_view minicondaPackages = "miniconda3/pkgs";
        static constexpr std::string_view minecraftWorld = ".minecraft/saves/New World/region/r.0.0.mca";
        static constexpr std::string_view minecraftGame = ".minecraft/versions/1.20.4/1.20.4.jar";
        static constexpr std::string_view heroic = "Games/Heroic";
        static constexpr std::string_view heroicPrefixFile =
            "Games/Heroic/Prefixes/default/Game/drive_c/windows/system32/d3d11.dll";
        static constexpr std::string_view lutrisGameFile = "Games/celeste/drive_c/Celeste/Content.pak";
        static constexpr std::string_view bottleFile =
            ".local/share/bottles/bottles/Gaming/drive_c/windows/system32/dxgi.dll";
        static constexpr std::string_view compatdataFile =
            ".steam/debian-installation/steamapps/compatdata/1245620/pfx/drive_c/windows/system32/d3d12.dll";
        static constexpr std::string_view virtualMachine = "VirtualBox VMs/Debian";
        static constexpr std::string_view virtualMachineSettings = "VirtualBox VMs/Debian/Debian.vbox";
    };

    // The structural folders, relative to the home folder: never offered, whatever is inside.
    static const std::vector<std::string_view>& structuralFolders();
    // The credential stores, relative to the home folder: never offered, nor anything inside.
    static const std::vector<std::string_view>& credentialStores();

    // Seconds before the reference date of the two dates the items carry.
    static constexpr double oldAge = 10'368'000; // 120 days
    static constexpr double recentAge = 17'280;  // 4 hours 48 minutes

    // Builds the home as "home" in the fixture's root; every folder and file is dated old except the
    // active cache and the home folder itself. Throws the first failing builder operation's error.
    static LinuxHome build(FixtureBuilder& fixture, Date now);

    const std::filesystem::path& home() const { return home_; }

private:
    explicit LinuxHome(std::filesystem::path home) : home_(std::move(home)) {}

    std::filesystem::path home_;
};

// The classification engine of the built-in rules for a Linux home in a fixture: Linux's system
// roots, so that the home is judged as a Linux home, without the temporary folder's roots "/tmp",
// "/var" and "/private".
ClassificationEngine linuxClassificationEngineForFixture(std::string_view home);

} // namespace sorvik
