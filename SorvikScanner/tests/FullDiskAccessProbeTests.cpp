/*
 * Builds a small home folder for each row of a table and checks which permission status the probe
 * derives from it. The folders are laid out with full rights first, then the probe runs through
 * unprivileged::run, which carries the status back as an int. One folder that opens outweighs any
 * refusal, and refusals alone mean denied. Links, plain files and absent folders settle nothing
 * and leave the status undetermined.
 */
#include "SorvikScanner/FullDiskAccessProbe.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/Unprivileged.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace sorvik {
namespace {

struct ProbeCase {
    const char* name;
    std::vector<const char*> folders;  // probe folders that exist and open
    std::vector<const char*> refusing; // probe folders that exist and refuse
    std::vector<const char*> links;    // probe folders that are links to a readable folder
    std::vector<const char*> files;    // probe folders that are files
    PermissionStatus expected;
};

TEST(FullDiskAccessProbe, OutcomesOnFixtureHomes) {
    const ProbeCase cases[] = {
        {"empty home", {}, {}, {}, {}, PermissionStatus::notDetermined},
        {"Mail opens", {"Library/Mail"}, {}, {}, {}, PermissionStatus::granted},
        {"the last folder opens",
         {"Library/Application Support/com.apple.TCC"},
         {},
         {},
         {},
         PermissionStatus::granted},
        {"Safari refuses, Mail opens",
         {"Library/Mail"},
         {"Library/Safari"},
         {},
         {},
         PermissionStatus::granted},
        {"only refusals", {}, {"Library/Safari", "Library/Messages"}, {}, {}, PermissionStatus::denied},
        {"a link is skipped", {}, {}, {"Library/Safari"}, {}, PermissionStatus::notDetermined},
        {"a file is skipped", {}, {}, {}, {"Library/Mail"}, PermissionStatus::notDetermined},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Each row gets its own fixture, so folders from one row can't answer for the next. The
        // mode 0755 set on its root lets the unprivileged user walk down to the home.
        FixtureBuilder fixture("Probe");
        ::chmod(fixture.root().c_str(), 0755);
        // Library is there in every row, so "empty home" means that no probe folder exists, not
        // that their parent is gone.
        fixture.directory("home/Library");
        // This folder is readable and lies outside the home. Following the Library/Safari link to
        // it would give granted where the row expects notDetermined.
        fixture.directory("elsewhere");
        for (const auto* folder : test.folders)
            fixture.directory(std::string("home/") + folder);
        for (const auto* folder : test.refusing) {
            fixture.directory(std::string("home/") + folder);
            fixture.makeUnreadable(std::string("home/") + folder);
        }
        for (const auto* folder : test.links)
            fixture.symbolicLink(std::string("home/") + folder, fixture.path("elsewhere"));
        for (const auto* file : test.files)
            fixture.file(std::string("home/") + file, 1);
        const auto home = fixture.path("home");
        // As root every folder opens, so refusals are seen by an unprivileged user.
        const int status =
            unprivileged::run([&] { return static_cast<int>(FullDiskAccessProbe::status(home)); });
        EXPECT_EQ(status, static_cast<int>(test.expected));
    }
}

TEST(FullDiskAccessProbe, SettingsLinkNamesThePaneItCannotOpen) {
    EXPECT_EQ(FullDiskAccessProbe::settingsURL,
              "x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles");
    EXPECT_EQ(FullDiskAccessProbe::probeFolders.front(), "Library/Safari");
}

} // namespace
} // namespace sorvik
