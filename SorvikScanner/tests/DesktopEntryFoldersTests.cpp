/*
 * Checks where desktop entries are looked for and which entry wins when several folders hold the
 * same id. The first tests set the XDG variables and compare the ordered folder list, then map
 * file paths to ids. The last one builds user, system and Flatpak folders and reads them together,
 * where the order of the folders given is their rank.
 */
#include "SorvikTestSupport/ScopedEnvironment.hpp"
#include "SorvikCore/SystemPaths.hpp"
#include "SorvikScanner/DesktopEntryFolders.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

// Extra lines go after Name and so stay in the same group; each needs its own line break.
std::string application(std::string_view name, std::string_view more = "") {
    return "[Desktop Entry]\nType=Application\nName=" + std::string(name) + "\n" + std::string(more);
}

std::vector<std::string> idsAndNames(const std::vector<DesktopEntry>& entries) {
    std::vector<std::string> result;
    for (const auto& entry : entries)
        result.push_back(entry.id + "=" + entry.name);
    return result;
}

TEST(DesktopEntryFolders, XdgFoldersFollowTheEnvironmentMostImportantFirst) {
    ScopedEnvironment environment;
    const auto home = SystemPaths::realHomeURL();
    environment.set("XDG_DATA_HOME", "/data/home/");
    // The relative item, the empty item between the colons and the second /usr/share, which
    // differs by its trailing slash, all drop out. The two Flatpak folders follow at the end.
    environment.set("XDG_DATA_DIRS", "/usr/share:relative/share::/opt/share:/usr/share/");
    EXPECT_EQ(DesktopEntryFolders::xdgApplicationFolders(),
              (std::vector<std::string>{"/data/home/applications", "/usr/share/applications",
                                        "/opt/share/applications",
                                        home + "/.local/share/flatpak/exports/share/applications",
                                        "/var/lib/flatpak/exports/share/applications"}));

    // A relative data home is ignored, and the default below the home folder takes its place.
    environment.set("XDG_DATA_HOME", "relative");
    environment.set("XDG_DATA_DIRS", "/var/lib/flatpak/exports/share:/usr/share");
    EXPECT_EQ(DesktopEntryFolders::xdgApplicationFolders(),
              (std::vector<std::string>{
                  home + "/.local/share/applications", "/var/lib/flatpak/exports/share/applications",
                  "/usr/share/applications", home + "/.local/share/flatpak/exports/share/applications"}))
        << "a named Flatpak folder keeps its place";

    // With both variables unset the defaults apply. The size is asserted first because reading
    // past the end of a vector is undefined.
    environment.set("XDG_DATA_HOME", std::nullopt);
    environment.set("XDG_DATA_DIRS", std::nullopt);
    const auto defaults = DesktopEntryFolders::xdgApplicationFolders();
    ASSERT_GE(defaults.size(), 3u);
    EXPECT_EQ(defaults[1], "/usr/local/share/applications");
    EXPECT_EQ(defaults[2], "/usr/share/applications");
}

TEST(DesktopEntryFolders, DesktopFileIdsJoinSubfoldersWithHyphens) {
    // Each slash becomes a hyphen, so a/b/c.desktop gives a-b-c. Another extension, or nothing
    // before the extension, gives no id.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"org.gnome.Nautilus.desktop", "org.gnome.Nautilus"},
        {"kde/konsole.desktop", "kde-konsole"},
        {"a/b/c.desktop", "a-b-c"},
        {"readme.txt", std::nullopt},
        {".desktop", std::nullopt},
    };
    for (const auto& [relative, id] : cases)
        EXPECT_EQ(DesktopEntryFolders::desktopFileId(relative), id) << relative;
}

TEST(DesktopEntryFolders, TheMostImportantFolderDecidesForEachId) {
    FixtureBuilder fixture("DesktopFolders");
    // The user's folder overrides, hides and adds; the system's folder holds the rest.
    fixture.file("user/applications/org.editor.desktop", application("My Editor"));
    // A hidden entry still decides for its id: the visible system entry of the same name must not
    // come back in its place.
    fixture.file("user/applications/org.removed.desktop", application("Removed", "Hidden=true\n"));
    // Differs from the system's org.viewer in case alone. Both count as one id, and the result
    // keeps the spelling of the deciding folder.
    fixture.file("user/applications/ORG.Viewer.desktop", application("Viewer (user)"));
    fixture.file("user/applications/kde/konsole.desktop", application("Konsole"));
    // The version here must not leak into the user's entry, which has none.
    fixture.file("system/applications/org.editor.desktop", application("Editor", "X-AppVersion=1.0\n"));
    fixture.file("system/applications/org.removed.desktop", application("Removed"));
    fixture.file("system/applications/org.viewer.desktop", application("Viewer"));
    // This entry and the next three must all drop out: one is not displayed, one is a link, one
    // has no group, and one lacks the extension.
    fixture.file("system/applications/org.helper.desktop", application("Helper", "NoDisplay=true\n"));
    fixture.file("system/applications/org.site.desktop", "[Desktop Entry]\nType=Link\nName=Site\n");
    fixture.file("system/applications/org.broken.desktop", "no group here");
    fixture.file("system/applications/notes.txt", application("Not an entry"));
    fixture.file("flatpak/app/org.flat.Tool.desktop", application("Flat Tool", "X-Flatpak=org.flat.Tool\n"));
    // The id comes from the link's own path below its folder, the contents from the file it points
    // to.
    fixture.symbolicLink("exports/applications/org.flat.Tool.desktop",
                         fixture.path("flatpak/app/org.flat.Tool.desktop"));

    // The second folder does not exist and is passed over without spoiling the rest.
    const auto entries = DesktopEntryFolders::installedApplications(
        {fixture.path("user/applications"), fixture.path("missing/applications"),
         fixture.path("system/applications"), fixture.path("exports/applications")});
    // Ordered by id without regard to case. In plain byte order ORG.Viewer would come before
    // kde-konsole.
    EXPECT_EQ(idsAndNames(entries),
              (std::vector<std::string>{"kde-konsole=Konsole", "org.editor=My Editor",
                                        "org.flat.Tool=Flat Tool", "ORG.Viewer=Viewer (user)"}));
    EXPECT_EQ(entries[1].version, std::nullopt) << "the deciding entry gives every field";
    EXPECT_EQ(entries[2].flatpak, "org.flat.Tool");
}

} // namespace
} // namespace sorvik
