#include "SorvikTestSupport/LinuxHome.hpp"

#include <algorithm>
#include <string>

namespace sorvik {

namespace {

constexpr std::int64_t MiB = 1'048'576;
constexpr std::int64_t GiB = 1024 * MiB;

enum class Fill { filled, sparse };

struct Item {
    std::string path; // relative to the home folder
    std::int64_t size;
    Fill fill = Fill::filled;
    bool recent = false;
};

std::string inHome(std::string_view relative) {
    return "home/" + std::string(relative);
}

std::string under(std::string_view folder, std::string_view name) {
    return std::string(folder) + "/" + std::string(name);
}

std::vector<Item> items() {
    using Path = LinuxHome::Path;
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
    };
}

} // namespace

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
    };
    return stores;
}

LinuxHome LinuxHome::build(FixtureBuilder& fixture, Date now) {
    const auto old = now.adding(-oldAge);
    const auto recent = now.adding(-recentAge);
    fixture.directory("home");
    // A German desktop renames the music folder; the other folders keep their English names.
    fixture.file("home/.config/user-dirs.dirs",
                 std::string_view("# written by xdg-user-dirs-update\nXDG_MUSIC_DIR=\"$HOME/Musik\"\n"
                                  "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"),
                 old);
    for (const auto& folder : structuralFolders())
        fixture.directory(inHome(folder));
    for (const auto& item : items()) {
        const auto date = item.recent ? recent : old;
        if (item.fill == Fill::sparse)
            fixture.sparseFile(inHome(item.path), item.size, date);
        else
            fixture.file(inHome(item.path), item.size, date);
    }
    fixture.setDirectoryModificationDates("home", old, {"home", inHome(Path::activeCache)});
    fixture.setModificationDate(recent, inHome(Path::activeCache));
    return LinuxHome(fixture.url("home"));
}

ClassificationEngine linuxClassificationEngineForFixture(std::string_view home) {
    auto roots = ProtectedPathPolicy::liveSystemRoots();
    std::erase_if(roots, [](const std::string& root) {
        return root == "/tmp" || root == "/var" || root == "/private";
    });
    return ClassificationEngine(home, RuleCatalog::builtIn(), roots);
}

} // namespace sorvik
