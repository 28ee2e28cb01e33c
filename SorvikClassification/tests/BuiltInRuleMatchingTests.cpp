// Which built-in rule covers each place the rules were written for, on a Mac-shaped home folder
// /Users/user.
#include "Items.hpp"
#include "SorvikClassification/RuleCatalog.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

using testing::context;
using testing::Item;
using enum NodeKind;

// The 64-bit type carries the size arithmetic in the table. The Docker.raw row computes 60'000 *
// MiB, which is 62,914,560,000 and would overflow a 32-bit int, while MiB itself, 1,048,576, would
// fit in one.
constexpr std::int64_t MiB = 1024 * 1024;
// Where a marker stands in an Item decides what it means. As the fourth value it describes the
// surroundings of the item, such as a package.json beside node_modules, and as the fifth it
// describes the folder itself. The same marker in the wrong place changes the expected rule, so
// check the position when adding a row.
const auto nodePackage = ProjectMarkers::nodePackage;
// Works as the fifth value only: cache-data with this marker there expects cache.cachedir-tag, and
// with it as the fourth value expects no rule. A more specific rule still wins over it, as the
// target folder with a cargo marker beside it shows.
const auto tagged = ProjectMarkers::cacheDirectoryTag;
// Also belongs to the folder itself. The .venv row that has this marker as its fourth value and an
// empty set as its fifth expects no rule, so a virtual environment next to a folder doesn't make
// that folder one.
const auto pyvenv = ProjectMarkers::pythonVirtualEnvironment;

// One row of the table, filled by position. Two values ask for the top-level rule of the item, and
// a third value turns the row into a question about refinements, which goes through different
// catalog calls. An item given by its path alone takes Item's default kind, which has to be one
// that directoryOrPackage admits, since such a row expects dev.xcode.derived-data.
struct Case {
    Item item;
    std::string expected;    // the first rule that matches; empty for none
    // The same path may need one row of each sort. Library/Caches/Google/Chrome expects no rule at
    // the top level, yet cache.browser-nested when tried inside cache.user, because refinements
    // take no part in a top-level search.
    std::string within = {}; // when set, only the refinements of this root are tried
};

// The first top-level rule in matching order (priority, then identifier), found without any index.
std::string firstByScanning(const RuleCatalog& catalog, const ClassificationContext& context) {
    // Holds addresses rather than copies, so rules() has to yield elements that live in the
    // catalog and not in a temporary list. The pointers are used within this call only; the result
    // is returned as a copied identifier.
    std::vector<const ClassificationRule*> ordered;
    for (const auto& rule : catalog.rules())
        ordered.push_back(&rule);
    // Higher priority comes first, and equal priorities fall back to the smaller identifier. Rules
    // with priority 5 and identifier b, 5 and a, 9 and c end up as c, a, b. The identifier makes
    // the order total as long as identifiers are unique, so it doesn't matter that std::sort may
    // reorder equal elements. This order must stay the same as the one the catalog uses, or the
    // scan stops being a valid comparison.
    std::sort(ordered.begin(), ordered.end(), [](const auto* a, const auto* b) {
        return a->priority() != b->priority() ? a->priority() > b->priority() : a->id() < b->id();
    });
    // Refinements are skipped before their patterns are tried, because they apply only below a
    // matched root. Without that test, DerivedData/MyApp-abcdefghij could return
    // dev.xcode.derived-data.project here, although its top-level row expects nothing. The first
    // hit ends the loop, which is correct only because the list is already sorted.
    for (const auto* rule : ordered)
        if (!rule->refines() && rule->match().matches(context))
            return rule->id();
    // An item that no top-level rule covers gives the empty string, the same value that found()
    // gives for an empty optional, so both results can be compared directly with the expected
    // field.
    return "";
}

// Turns a catalog answer into the form the table uses, so that a failed expectation prints two
// identifiers instead of an opaque optional. A filled optional must carry a non-null rule, since
// the pointer is followed without a test.
std::string found(const std::optional<RuleCatalog::IndexedRule>& match) {
    return match ? match->rule->id() : "";
}

// Rows are independent, so their order has no effect and comments only group them. Many stand in
// pairs that differ in one respect, to fix the edge of a rule. Size limits include the limit
// itself: server.log at 10 MiB, 10,485,760 bytes, expects logs.file, and one byte less expects
// nothing. Below a limit a weaker rule may take over, as backup.zip on the Desktop goes from
// archive.other at 50 MiB to location.desktop one byte lower. When a rule changes, keep both rows
// of such a pair.
const std::vector<Case> cases{
    // Trash, applications, settings and library
    {{"/Users/user/.Trash/report.pdf", file}, "trash.contents"},
    {{"/Users/user/.Trash/Old.app", package}, "trash.contents"},
    {{"/Users/user/.Trash"}, ""},
    {{"/Applications/Safari.app", package}, "apps.bundle.applications"},
    {{"/Applications/Utilities/Terminal.app", package}, "apps.bundle.applications"},
    {{"/Users/user/Applications/Tool.app", package}, "apps.bundle.applications"},
    {{"/Users/user/Applications/Tools/Tool.app", package}, "apps.bundle.other"},
    {{"/Users/user/Downloads/Tool.app", package}, "apps.bundle.downloads"},
    {{"/Users/user/Downloads/unpacked/Tool.app", directory}, "apps.bundle.downloads"},
    {{"/Applications/Tool.app", file}, ""},
    {{"/Users/user/Library/Preferences"}, "settings.preferences"},
    {{"/Users/user/Library/Preferences/com.example.plist", file}, "settings.preferences"},
    {{"/Users/user/Library/Application Support/MobileSync/Backup"}, "userdata.ios-backups"},
    {{"/Users/user/Library/Application Support/MobileSync"}, "appsupport.folder"},
    {{"/Users/user/Pictures/Photos Library.photoslibrary", package}, "userdata.photos-library"},
    {{"/Volumes/Archive/Old.PHOTOSLIBRARY", package}, "userdata.photos-library"},
    {{"/Users/user/Projects/app/.git"}, "userdata.git-repository"},
    {{"/Users/user/Projects/app/.git", file}, ""},
    {{"/Users/user/Library/Containers/com.example.app"}, "appsupport.sandbox-container"},
    {{"/Users/user/Library/Containers/com.example.app/Data"}, ""},
    {{"/Users/user/Library/Fonts"}, "library.fonts"},
    {{"/Users/user/Library/Fonts/Custom.ttf", file}, ""},
    {{"/Users/user/Library/Saved Application State/com.example.app.savedState"}, "library.saved-state"},
    {{"/Users/user/Library/Biome"}, "library.system-managed"},
    {{"/Users/user/Library/Autosave Information"}, "library.system-managed"},
    // Caches
    {{"/Users/user/Library/Caches/com.apple.Safari"}, "cache.safari"},
    {{"/Users/user/Library/Containers/com.apple.Safari/Data/Library/Caches"}, "cache.safari"},
    {{"/Users/user/Library/Caches/com.google.Chrome"}, "cache.chromium-browsers"},
    {{"/Users/user/Library/Caches/COM.GOOGLE.CHROME"}, "cache.chromium-browsers"},
    {{"/Users/user/Library/Caches/com.example.tool"}, "cache.user"},
    {{"/Users/user/Library/Caches/Google/Chrome"}, ""},
    {{"/Users/user/Library/Caches/Google/Chrome"}, "cache.browser-nested", "cache.user"},
    {{"/Users/user/Library/Caches/Homebrew"}, "cache.package-managers"},
    {{"/Users/user/.cache/pip"}, "cache.package-managers"},
    // The cache folder of a Linux home is named in the words of that home.
    {{"/Users/user/.cache/some-tool"}, "linux.cache.xdg"},
    {{"/Users/user/.cache/huggingface"}, "linux.cache.xdg"},
    {{"/Users/user/.cache/huggingface/hub"}, "cache.package-managers"},
    {{"/Users/user/Library/Application Support/Google/Chrome/Default/Cache"}, "cache.browser-profile"},
    {{"/Users/user/Library/Application Support/Slack/Cache"}, "cache.electron-app"},
    {{"/Users/user/Library/Application Support/Slack"}, "appsupport.folder"},
    {{"/Users/user/Library/Application Support/Slack/Cache", file}, ""},
    {{"/Users/user/Library/Containers/com.example.app/Data/Library/Caches"}, "cache.sandboxed-app"},
    {{"/Users/user/Library/Caches/com.apple.dt.Xcode"}, "cache.xcode"},
    {{"/Users/user/Projects/tool/cache-data", directory, 0, {}, tagged}, "cache.cachedir-tag"},
    {{"/Users/user/Projects/tool/cache-data", directory, 0, {}, ProjectMarkers{}}, ""},
    {{"/Users/user/Projects/tool/cache-data", directory, 0, tagged}, ""},
    {{"/Users/user/Library/Caches/com.example.tool", directory, 0, {}, tagged}, "cache.user"},
    // Logs and temporary files
    {{"/Users/user/Library/Logs/DiagnosticReports"}, "logs.diagnostic-reports"},
    {{"/Users/user/Library/Application Support/CrashReporter"}, "logs.diagnostic-reports"},
    {{"/Users/user/Library/Logs/com.example.app"}, "logs.user"},
    {{"/Users/user/Library/Containers/com.example.app/Data/Library/Logs"}, "logs.sandboxed-app"},
    {{"/Users/user/Library/Containers/com.example.app/Data/tmp"}, "temp.sandboxed-app"},
    {{"/Users/user/Projects/app/server.log", file, 10 * MiB}, "logs.file"},
    {{"/Users/user/Projects/app/server.log", file, 10 * MiB - 1}, ""},
    {{"/Users/user/Projects/app/archive.log", directory, 100 * MiB}, ""},
    {{"/Users/user/Downloads/video.mp4.crdownload", file}, "temp.incomplete-download"},
    {{"/Users/user/Downloads/sub/setup.part", file}, "temp.incomplete-download"},
    {{"/Users/user/Desktop/file.part", file}, "location.desktop"},
    {{"/Users/user/Projects/build.tmp", file}, "temp.files"},
    {{"/Users/user/Projects/cache.tmp", directory}, ""},
    // Developer tools
    {{"/Users/user/Library/Developer/Xcode/DerivedData"}, "dev.xcode.derived-data"},
    {{"/Users/user/library/developer/xcode/DERIVEDDATA"}, "dev.xcode.derived-data"},
    {{"/Users/user/Library/Developer/Xcode/DerivedData", file}, ""},
    {{"/Volumes/Data/Library/Developer/Xcode/DerivedData"}, ""},
    {{"/Users/user/Library/Developer/Xcode/DerivedData/MyApp-abcdefghij"}, ""},
    {{"/Users/user/Library/Developer/Xcode/DerivedData/MyApp-abcdefghij"},
     "dev.xcode.derived-data.project",
     "dev.xcode.derived-data"},
    {{"/Users/user/Library/Developer/Xcode/DerivedData/MyApp-abcdefghij/Build"},
     "",
     "dev.xcode.derived-data"},
    {{"/Users/user/Library/Developer/Xcode/DerivedData/MyApp-abcdefghij/Build/Products"},
     "dev.xcode.derived-data.products",
     "dev.xcode.derived-data"},
    {{"/Users/user/Library/Developer/Xcode/DerivedData/MyApp-abcdefghij/Build/Products/Debug"},
     "",
     "dev.xcode.derived-data"},
    {{"/Users/user/Library/Developer/Xcode/DerivedData/ModuleCache.noindex"},
     "dev.xcode.derived-data.intermediates",
     "dev.xcode.derived-data"},
    {{"/Users/user/Library/Developer/Xcode/DerivedData/MyApp-abcdefghij/Index.noindex"},
     "dev.xcode.derived-data.intermediates",
     "dev.xcode.derived-data"},
    {{"/Users/user/Library/Developer/Xcode"}, "dev.library-developer"},
    {{"/Users/user/Library/Developer/CoreSimulator"}, "dev.library-developer"},
    {{"/Users/user/Library/Developer/Xcode/Archives"}, "dev.xcode.archives"},
    {{"/Users/user/Library/Developer/Xcode/UserData"}, ""},
    {{"/Users/user/Library/Developer/notes.txt", file}, "documents.file"},
    {{"/Users/user/Library/Developer/Toolchains"}, "dev.toolchains"},
    {{"/Users/user/Library/Developer/Xcode/iOS DeviceSupport"}, "dev.xcode.device-support"},
    {{"/Users/user/Library/Developer/Xcode/iOS DeviceSupport/17.0"}, "", "dev.xcode.device-support"},
    {{"/Users/user/Library/Developer/CoreSimulator/Devices"}, "dev.simulator.devices"},
    {{"/Users/user/Library/Developer/CoreSimulator/Caches"}, "dev.simulator.caches"},
    // Project build outputs and toolchains
    {{"/Users/user/Projects/web/node_modules", directory, 0, nodePackage}, "dev.node-modules.project"},
    {{"/Users/user/Projects/web/node_modules"}, "dev.node-modules"},
    {{"/Volumes/Work/web/node_modules", directory, 0, nodePackage}, "dev.node-modules.project"},
    {{"/Volumes/Work/web/node_modules"}, "dev.node-modules"},
    {{"/Users/user/Projects/web/node_modules/pkg/node_modules", directory, 0, nodePackage},
     "",
     "dev.node-modules.project"},
    {{"/Users/user/Projects/app/build", directory, 0, ProjectMarkers::cmake | ProjectMarkers::gradle},
     "dev.build.cmake"},
    {{"/Users/user/Projects/app/build", directory, 0, ProjectMarkers::xcodeProject | nodePackage},
     "dev.build.xcode-local"},
    {{"/Users/user/Projects/app/build", directory, 0, nodePackage}, "dev.build.javascript-dist"},
    {{"/Users/user/Projects/app/build"}, ""},
    {{"/Users/user/Projects/app/Build", directory, 0, ProjectMarkers::gradle}, "dev.build.gradle"},
    {{"/Users/user/Projects/app/DerivedData", directory, 0, ProjectMarkers::xcodeProject},
     "dev.build.xcode-local"},
    {{"/Users/user/Projects/app/cmake-build-debug", directory, 0, ProjectMarkers::cmake}, "dev.build.cmake"},
    {{"/Users/user/Projects/app/target", directory, 0, ProjectMarkers::maven}, "dev.build.rust-maven"},
    {{"/Users/user/Projects/app/target", directory, 0, ProjectMarkers::cargo, tagged},
     "dev.build.rust-maven"},
    {{"/Users/user/Projects/app/target", directory, 0, {}, tagged}, "cache.cachedir-tag"},
    {{"/Users/user/Projects/app/.build", directory, 0, ProjectMarkers::swiftPackage}, "dev.build.swiftpm"},
    {{"/Users/user/Projects/app/.venv", directory, 0, {}, pyvenv}, "dev.python.virtualenv"},
    {{"/Users/user/Projects/app/venv", directory, 0, {}, pyvenv}, "dev.python.virtualenv"},
    {{"/Users/user/Projects/app/env", directory, 0, {}, pyvenv}, "dev.python.virtualenv"},
    {{"/Users/user/Projects/app/.virtualenv", directory, 0, {}, pyvenv}, "dev.python.virtualenv"},
    {{"/Users/user/Projects/app/.venv", directory, 0, pyvenv, ProjectMarkers{}}, ""},
    {{"/Users/user/Projects/app/__pycache__"}, "dev.python.caches"},
    {{"/Users/user/Projects/app/.tox"}, "dev.python.caches"},
    {{"/Users/user/Projects/app/.next", directory, 0, nodePackage}, "dev.build.javascript"},
    {{"/Users/user/Projects/app/.next"}, ""},
    {{"/Users/user/Projects/app/.terraform"}, "dev.terraform"},
    {{"/Users/user/.npm/_cacache"}, "dev.home-package-caches"},
    {{"/Users/user/.cargo/registry"}, "dev.home-package-caches"},
    {{"/Users/user/go/pkg/mod"}, "dev.home-package-caches"},
    {{"/Users/user/.npm"}, ""},
    {{"/Users/user/Library/Android/sdk"}, "dev.toolchains"},
    {{"/Users/user/Library/Android/sdk/system-images"}, "dev.android.system-images"},
    {{"/Users/user/Library/Android/sdk/platforms"}, ""},
    {{"/Users/user/.rustup/toolchains/stable-aarch64-apple-darwin"}, ""},
    {{"/Users/user/.cursor/extensions"}, "dev.vscode-extensions"},
    {{"/Users/user/Projects/web/node_modules", file, 0, nodePackage}, ""},
    // A toolchain's own packages belong to the toolchain, with or without a package.json beside them.
    {{"/Users/user/.nvm/versions/node/v20.11.0/lib/node_modules"}, ""},
    {{"/Users/user/.nvm/versions/node/v20.11.0/lib/node_modules/npm/node_modules", directory, 0, nodePackage},
     ""},
    {{"/Users/user/.volta/tools"}, "dev.toolchains"},
    {{"/Users/user/.volta/tools/image/packages/yarn/lib/node_modules"}, ""},
    {{"/Users/user/.local/lib/node_modules"}, "dev.toolchains"},
    {{"/Users/user/.local/lib/node_modules/pnpm/node_modules", directory, 0, nodePackage}, ""},
    {{"/usr/lib/node_modules"}, ""},
    {{"/usr/local/lib/node_modules/npm/node_modules", directory, 0, nodePackage}, ""},
    {{"/Users/user/miniconda3/envs/lab/share/jupyter/lab/staging/node_modules"}, ""},
    {{"/Users/user/.local/lib/web/node_modules"}, "dev.node-modules"},
    // Virtual machines
    {{"/Users/user/Library/Containers/com.docker.docker/Data/vms"}, "vm.docker-desktop"},
    {{"/Users/user/Library/Containers/com.docker.docker/Data/vms/0/data/Docker.raw", file, 60'000 * MiB},
     "",
     "vm.docker-desktop"},
    {{"/Users/user/Library/Containers/com.docker.docker"}, "appsupport.sandbox-container"},
    {{"/Users/user/.colima"}, "vm.linux-runtimes"},
    {{"/Users/user/.lima"}, "vm.linux-runtimes"},
    {{"/Users/user/.docker/machine"}, "vm.linux-runtimes"},
    {{"/Users/user/.docker"}, ""},
    {{"/Users/user/.lima/default"}, "", "vm.linux-runtimes"},
    {{"/Users/user/VMs/Windows.pvm", package}, "vm.bundles"},
    {{"/Users/user/VMs/Windows.pvm", directory}, "vm.bundles"},
    {{"/Volumes/VMs/Ubuntu.utm", directory}, "vm.bundles"},
    {{"/Volumes/VMs/Test.vbox", file}, "linux.vm.virtualbox-settings"}, // the machine is its folder
    {{"/Volumes/VMs/Test.vbox", directory}, "vm.bundles"},
    {{"/Volumes/VMs/Ubuntu.utm/Data/disk.qcow2", file, 300 * MiB}, "", "vm.bundles"},
    {{"/Volumes/Data/disk.qcow2", file, 256 * MiB}, "vm.disk-images"},
    {{"/Volumes/Data/disk.qcow2", file, 256 * MiB - 1}, ""},
    {{"/Volumes/Data/disk.vmdk", directory, 300 * MiB}, ""},
    {{"/Users/user/Downloads/disk.vmdk", file, 300 * MiB}, "vm.disk-images"},
    {{"/Users/user/.android/avd"}, "vm.android-avd"},
    {{"/Volumes/Data/.colima"}, ""},
    // Installers, archives and downloads
    {{"/Users/user/Downloads/Installer.dmg", file}, "installer.downloads"},
    {{"/Users/user/Downloads/Installer.pkg", package}, "installer.downloads"},
    {{"/Users/user/Downloads/a/b/Installer.pkg", package}, "installer.downloads"},
    {{"/Users/user/Downloads/file.crdownload", file}, "temp.incomplete-download"},
    {{"/Users/user/Downloads/Linux.iso", file}, "linux.installer.downloads"},
    {{"/Volumes/USB/Linux.iso", file}, "installer.other"},
    {{"/Volumes/USB/iPhone.ipsw", file}, "installer.firmware"},
    {{"/Users/user/Downloads/iPhone.ipsw", file}, "installer.firmware"},
    {{"/Users/user/Downloads/a.zip", file}, "archive.downloads"},
    {{"/Users/user/Downloads/Folder/archive.tar.gz", file}, "archive.downloads"},
    {{"/Users/user/Desktop/backup.zip", file, 50 * MiB}, "archive.other"},
    {{"/Users/user/Desktop/backup.zip", file, 50 * MiB - 1}, "location.desktop"},
    {{"/Users/user/Downloads/report.pdf", file}, "downloads.document"},
    {{"/Users/user/Downloads/notes.md", file}, "downloads.item"},
    {{"/Users/user/Downloads/Folder"}, "downloads.item"},
    {{"/Users/user/Downloads/Folder/report.pdf", file}, "downloads.document"},
    {{"/Users/user/Downloads/Folder/song.mp3", file}, ""},
    {{"/Users/user/Downloads/clip.mov", file, 60 * MiB}, "downloads.item"},
    {{"/Users/user/Downloads/Folder/clip.mov", file, 60 * MiB}, "media.large"},
    {{"/Users/user/Movies/clip.mov", file, 50 * MiB}, "media.large"},
    {{"/Users/user/Movies/clip.mov", file, 50 * MiB - 1}, "location.media-folders"},
    {{"/Users/user/Downloads/song.mp3", file, 60 * MiB}, "downloads.item"},
    {{"/Users/user/Music/song.mp3", file, 60 * MiB}, "location.media-folders"},
    {{"/Users/user/Videos/clip.mp4", file, 50 * MiB - 1}, "location.media-folders"},
    {{"/Users/user/Videos/Holidays"}, "location.media-folders"},
    {{"/Volumes/Music/song.mp3", file, 60 * MiB}, ""},
    // Documents, user data and locations
    {{"/Users/user/Documents/report.pdf", file}, "documents.file"},
    {{"/Users/user/Documents/notes.xyz", file}, "location.documents"},
    {{"/Users/user/Documents/Folder"}, "location.documents"},
    {{"/Users/user/Documents"}, "location.documents"},
    {{"/Users/user/Documents/Notes.rtfd", package}, "documents.file"},
    {{"/Users/user/Documents/Notes.rtfd", directory}, "location.documents"},
    {{"/Users/user/Desktop/main.c", file}, "userdata.source-code"},
    {{"/Users/user/Desktop/data.sqlite", file}, "userdata.databases"},
    {{"/tmp/data.sqlite", file}, "userdata.databases"},
    {{"/Users/user/Projects/app/main.c", file}, "userdata.source-code"},
    {{"/Users/user/Projects/app/Makefile", file}, ""},
    {{"/Users/user/Projects/app/data.json", file}, ""},
    {{"/Users/user/Projects/web/node_modules/pkg/index.js", file}, "", "dev.node-modules.project"},
    {{"/Users/user/Library/Mobile Documents/com~apple~CloudDocs/a.txt", file}, "documents.file"},
    {{"/Users/user/Library/Mobile Documents/com~apple~CloudDocs/x.bin", file}, "location.cloud-storage"},
    {{"/Users/user/Library/CloudStorage/Dropbox"}, "location.cloud-storage"},
    {{"/Users/user/Documents/a.tmp", file}, "temp.files"},
    {{"/Users/user/Desktop/debug.log", file, 20 * MiB}, "logs.file"},
    {{"/Users/user/Desktop/debug.log", file, 1024}, "location.desktop"},
    {{"/Volumes/Data/Documents/notes.xyz", file}, ""},
};

// Each row is put to the catalog in more than one way, and all ways must agree with the table. A
// top-level row is looked up plainly, then with the filter of its folder, then by the linear scan
// above. A refinement row is looked up by the identifier of its root and then by the compact index
// of that root.
TEST(BuiltInRuleMatching, EachPlaceReceivesItsRule) {
    // One catalog serves all rows. It has to hold the Linux rules as well, since rows on this
    // Mac-shaped home expect identifiers such as linux.cache.xdg and linux.installer.downloads.
    const auto& catalog = RuleCatalog::builtIn();
    for (const auto& c : cases) {
        // Converted once per row, so that every lookup below judges the same input and a
        // difference between them can come only from the lookup.
        const auto item = context(c.item);
        // The kind is part of the label because a path may occur with several kinds: Test.vbox
        // appears as a file and as a directory, with different rules. Rows that differ only in
        // size or markers share a label, and there the expected value in the failure message tells
        // them apart.
        const auto label = c.item.path + " (" + std::string(rawValue(c.item.kind)) + ")";
        if (!c.within.empty()) {
            // Names the root by its identifier. An empty expected value is meaningful here too:
            // DerivedData/MyApp-abcdefghij/Build lies below the root, but no refinement covers it.
            EXPECT_EQ(found(catalog.refinement(item, c.within)), c.expected)
                << label << " inside " << c.within;
            // The second form of the lookup takes a number in place of the identifier, so the
            // identifier is translated first.
            const auto within = catalog.compactIndex(c.within);
            // Has to be fatal, because the next check dereferences the value. A misspelt root in a
            // row therefore ends the whole test, and the rows after it aren't checked in that run.
            ASSERT_TRUE(within) << c.within;
            // Must give the same answer as the lookup by identifier, so a mismatch between the two
            // points at the index translation or at this call rather than at the patterns of the
            // refinement.
            EXPECT_EQ(found(catalog.refinementUnderRootOf(item, *within)), c.expected)
                << label << " inside the rule " << c.within;
            // The expected value of this row holds inside the root only. Going on to the top-level
            // checks would compare cache.browser-nested with a search that finds nothing for
            // Google/Chrome.
            continue;
        }
        // The plain lookup is the baseline for the filtered one below. If this fails while the
        // scan succeeds, the rule itself matches and the catalog's faster search is the place to
        // look; if all three fail alike, look at the rule or the row.
        EXPECT_EQ(found(catalog.firstMatchingRule(item)), c.expected) << label;
        // The filter is made from the folder that holds the item, so for .Trash/report.pdf it is
        // made from .Trash. It may rule out candidates for the children of that folder, but it
        // must never drop the rule that would have won.
        const auto filter = catalog.childRuleFilter(testing::parentLocation(c.item.path));
        // The filter is passed by address and belongs to this row. It must not be reused for an
        // item from another folder, since the candidates were chosen for this parent.
        EXPECT_EQ(found(catalog.firstMatchingRule(item, &filter)), c.expected)
            << label << " with its folder's filter";
        // Compares against the table instead of the earlier results, so an error shared by both
        // catalog lookups still shows up here as a difference between them and the scan.
        EXPECT_EQ(firstByScanning(catalog, item), c.expected) << label << " without indexes";
    }
}

// The media folders are named as a Linux home names them.
TEST(BuiltInRuleMatching, TheMediaFoldersRuleSaysVideos) {
    const auto* rule = RuleCatalog::builtIn().ruleWithIdentifier("location.media-folders");
    // Fatal, because the rule is dereferenced next; a renamed or removed identifier then gives a
    // failed test instead of a crash.
    ASSERT_NE(rule, nullptr);
    // Compares the whole list, so a second evidence text added to this rule fails the check as
    // well as a changed word. The rule still covers the Mac folder: the table expects it for a
    // small file in Movies and for the contents of Videos.
    EXPECT_EQ(rule->evidence(),
              std::vector<std::string>{"Located in your Pictures, Videos or Music folder."});
}

} // namespace
} // namespace sorvik
