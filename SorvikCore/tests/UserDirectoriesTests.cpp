/*
 * Checks how the user-dirs.dirs file is turned into folders below the home. The first test feeds
 * text straight to parse with a fixed home of /home/me; the second lets read find the file in a
 * fixture tree and merges its entries with the English defaults. A folder is a pair of the XDG
 * name without its prefix and suffix, such as DOWNLOAD, and a path relative to the home.
 */
#include "SorvikCore/UserDirectories.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

using Folders = std::vector<UserDirectories::Folder>;

TEST(UserDirectories, ReadsAssignmentsAsTheShellWould) {
    struct Case {
        const char* name;
        std::string_view contents;
        Folders expected;
    };
    // A value counts when it resolves to a place strictly below the home, and what follows the
    // home is stored. "$HOME/../other/Desktop" leaves the home once normalised, and
    // /home/meadow/Public merely begins with the same letters as /home/me, so a plain text prefix
    // test would wrongly accept it. A refused later line also removes the earlier entry: VIDEOS is
    // set to V, then to /elsewhere, and ends up absent.
    const std::vector<Case> cases{
        {"the file xdg-user-dirs writes",
         "# This file is written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n",
         {{"DESKTOP", "Desktop"}, {"DOWNLOAD", "Downloads"}}},
        {"localised names",
         "XDG_DOWNLOAD_DIR=\"$HOME/T\xC3\xA9l\xC3\xA9"
         "chargements\"\nXDG_VIDEOS_DIR=\"$HOME/Vid\xC3\xA9os\"\n",
         {{"DOWNLOAD", "T\xC3\xA9l\xC3\xA9"
                       "chargements"},
          {"VIDEOS", "Vid\xC3\xA9os"}}},
        {"quotes of every kind and braces",
         "XDG_MUSIC_DIR='/home/me/My Music'\nXDG_PICTURES_DIR=${HOME}/Bilder\n"
         "XDG_VIDEOS_DIR=\"$HOME\"/'Film \"x\"'\nXDG_DOCUMENTS_DIR=$HOME/Docs\\ and\\ more # note\n",
         {{"MUSIC", "My Music"},
          {"PICTURES", "Bilder"},
          {"VIDEOS", "Film \"x\""},
          {"DOCUMENTS", "Docs and more"}}},
        {"escapes inside double quotes, export and spaces",
         "  export XDG_TEMPLATES_DIR=\"$HOME/a \\\"b\\\" \\$c\"  \r\n",
         {{"TEMPLATES", "a \"b\" $c"}}},
        {"a nested folder is normalised",
         "XDG_MUSIC_DIR=\"$HOME//Media/./Music/\"\n",
         {{"MUSIC", "Media/Music"}}},
        {"outside the home, the home itself and relative paths are refused",
         "XDG_DESKTOP_DIR=\"$HOME/../other/Desktop\"\nXDG_DOWNLOAD_DIR=\"/mnt/data/Downloads\"\n"
         "XDG_MUSIC_DIR=\"$HOME/\"\nXDG_VIDEOS_DIR=\"Videos\"\nXDG_PUBLICSHARE_DIR=\"/home/meadow/Public\"\n",
         {}},
        {"other variables, commands and unclosed quotes are refused",
         "XDG_DESKTOP_DIR=\"$USER/Desktop\"\nXDG_DOWNLOAD_DIR=\"$(echo /home/me/x)\"\n"
         "XDG_MUSIC_DIR=\"`pwd`/Music\"\nXDG_VIDEOS_DIR=\"$HOME/Videos\nXDG_PICTURES_DIR=$HOME/a b\n",
         {}},
        {"a later assignment replaces an earlier one, even a refused one",
         "XDG_MUSIC_DIR=\"$HOME/Old\"\nXDG_MUSIC_DIR=\"$HOME/New\"\nXDG_VIDEOS_DIR=\"$HOME/V\"\n"
         "XDG_VIDEOS_DIR=\"/elsewhere\"\n",
         {{"MUSIC", "New"}}},
        {"other names are skipped", "HOME=/tmp\nXDG__DIR=\"$HOME/x\"\nXDG_CONFIG_HOME=\"$HOME/c\"\n", {}},
        {"empty", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UserDirectories::parse(c.contents, "/home/me"), c.expected) << c.name;
}

TEST(UserDirectories, ReadsTheHomesFileAndFillsInTheEnglishFolders) {
    FixtureBuilder fixture("UserDirectories");
    const auto home = fixture.path("home");
    fixture.directory("home");
    // The home exists but has no .config folder yet, so a missing file gives the plain defaults
    // and no error.
    EXPECT_EQ(UserDirectories::read(home), UserDirectories::defaults());
    EXPECT_EQ(UserDirectories::defaults().size(), 8U);

    // DOWNLOAD replaces the default of the same name. MUSIC points outside the home, so it is
    // refused and that name keeps its default.
    fixture.file("home/.config/user-dirs.dirs",
                 std::string_view("XDG_DOWNLOAD_DIR=\"$HOME/Descargas\"\nXDG_MUSIC_DIR=\"/srv/Music\"\n"));
    const auto folders = UserDirectories::read(home);
    // The count stays at eight because an entry from the file takes the place of its default
    // instead of joining it. The assertion also guards front(), which is undefined on an empty
    // vector.
    ASSERT_EQ(folders.size(), 8U);
    // Entries from the file come before the filled-in defaults: DOWNLOAD is first here and VIDEOS
    // is first further down, which replacing defaults in place could not give for both.
    EXPECT_EQ(folders.front(), (UserDirectories::Folder{"DOWNLOAD", "Descargas"}));
    EXPECT_NE(std::find(folders.begin(), folders.end(), UserDirectories::Folder{"MUSIC", "Music"}),
              folders.end());
    EXPECT_EQ(std::find(folders.begin(), folders.end(), UserDirectories::Folder{"DOWNLOAD", "Downloads"}),
              folders.end());

    // Dotfile managers link the file; a folder in its place reads as no file.
    fixture.file("dotfiles/user-dirs.dirs", std::string_view("XDG_VIDEOS_DIR=\"$HOME/Filme\"\n"));
    std::filesystem::remove(fixture.url("home/.config/user-dirs.dirs"));
    fixture.symbolicLink("home/.config/user-dirs.dirs", fixture.path("dotfiles/user-dirs.dirs"));
    EXPECT_EQ(UserDirectories::read(home).front(), (UserDirectories::Folder{"VIDEOS", "Filme"}));
    // Removing a symbolic link deletes the link and leaves its target, which frees the name for
    // the directory created next.
    std::filesystem::remove(fixture.url("home/.config/user-dirs.dirs"));
    fixture.directory("home/.config/user-dirs.dirs");
    EXPECT_EQ(UserDirectories::read(home), UserDirectories::defaults());
}

} // namespace
} // namespace sorvik
