/*
 * Exercises the file handling behind stored data: choosing the data folder, preparing it for one
 * user, replacing a file in one step and moving a bad file out of the way. Folder checks look at
 * the entry itself, its owner and its write permissions, and refuse with a system_error instead of
 * repairing what they find. Most tests build their own fixture folder and then inspect the real
 * file system, so they depend on POSIX modes and ownership.
 */
#include "SorvikCore/StoredFile.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvik {
namespace {

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

mode_t modeOf(const std::string& path) {
    // lstat does not follow a symbolic link, so the mode belongs to the entry at this path and not
    // to a link's target.
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

TEST(StoredFile, DataFolderFollowsAnAbsoluteDataHomeOnly) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied because the pointer from getenv may no longer be valid once setenv changes the
    // variable.
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    // The doubled and trailing slashes must disappear from the resulting path.
    setenv("XDG_DATA_HOME", "/data//home/", 1);
    EXPECT_EQ(StoredFile::dataFolderPath(), "/data/home/Sorvik");
    // A relative value is ignored, and the folder falls back to .local/share.
    setenv("XDG_DATA_HOME", "relative", 1);
    EXPECT_TRUE(StoredFile::dataFolderPath().ends_with("/.local/share/Sorvik"));
    if (saved)
        setenv("XDG_DATA_HOME", saved->c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

TEST(StoredFile, PrivateFolderIsCreatedWithItsParentsAndOnlyForTheUser) {
    FixtureBuilder fixture("StoredFile");
    const auto folder = fixture.path("a/b/Sorvik");
    EXPECT_EQ(StoredFile::preparePrivateFolder(folder), folder);
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(StoredFile::preparePrivateFolder(folder), folder) << "an existing folder is accepted";
}

TEST(StoredFile, PrivateFolderRefusesLinksAndFiles) {
    FixtureBuilder fixture("StoredFile");
    fixture.directory("real");
    ::chmod(fixture.path("real").c_str(), 0700);
    // The target is a folder with mode 0700, so the refusal is due to the link and not to what it
    // points at.
    fixture.symbolicLink("link", fixture.path("real"));
    fixture.file("file", 3);
    for (const auto* name : {"link", "file"})
        EXPECT_THROW(StoredFile::preparePrivateFolder(fixture.path(name)), std::system_error) << name;
}

TEST(StoredFile, ExistingFolderKeepsItsModeAndIsRefusedWhenOthersCanWriteToIt) {
    const struct {
        mode_t mode;
        bool accepted;
    } cases[] = {
        {0700, true}, {0755, true}, {0750, true}, {01777, false}, {0777, false}, {0775, false}, {0703, false},
    };
    for (const auto& [mode, accepted] : cases) {
        FixtureBuilder fixture("StoredFile");
        const auto folder = fixture.path("shared");
        fixture.directory("shared");
        // Sets the mode explicitly, since the mode of a newly made folder depends on the umask.
        ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
        if (accepted) {
            EXPECT_EQ(StoredFile::preparePrivateFolder(folder), folder) << std::oct << mode;
        } else {
            try {
                StoredFile::preparePrivateFolder(folder);
                ADD_FAILURE() << "accepted " << std::oct << mode;
            } catch (const std::system_error& error) {
                EXPECT_NE(std::string(error.what()).find(folder + " can be written by other users"),
                          std::string::npos)
                    << error.what();
            }
        }
        struct stat info {};
        ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
        // Compares with 07777, unlike modeOf, so that the sticky bit of 01777 is checked as well.
        EXPECT_EQ(info.st_mode & 07777, mode) << "the mode is left as it was";
    }
}

TEST(StoredFile, FolderOfAnotherUserIsRefused) {
    // An ordinary user cannot give a folder away, so the test is skipped instead of failing there.
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another user needs root";
    FixtureBuilder fixture("StoredFile");
    fixture.directory("theirs");
    ASSERT_EQ(::chown(fixture.path("theirs").c_str(), 65534, 65534), 0);
    ::chmod(fixture.path("theirs").c_str(), 0700);
    EXPECT_THROW(StoredFile::preparePrivateFolder(fixture.path("theirs")), std::system_error);
}

TEST(StoredFile, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    FixtureBuilder fixture("StoredFile");
    const auto path = fixture.path("settings.json");
    StoredFile::writeAtomically(path, "old");
    // The explicit length of 9 keeps the zero byte and what follows it; a plain C string would end
    // after "new".
    StoredFile::writeAtomically(path, std::string("new\0bytes", 9));
    EXPECT_EQ(contents(path), std::string("new\0bytes", 9));
    EXPECT_EQ(modeOf(path), 0600u);
    // The settings file is the sole entry left, so neither write leaves a temporary file beside
    // it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(fixture.root()), {}), 1);
}

TEST(StoredFile, AtomicWriteIntoAMissingFolderFailsAndChangesNothing) {
    FixtureBuilder fixture("StoredFile");
    EXPECT_THROW(StoredFile::writeAtomically(fixture.path("missing/settings.json"), "x"), std::system_error);
    // The missing parent is not created as a side effect; preparing folders is a separate step.
    EXPECT_FALSE(std::filesystem::exists(fixture.path("missing")));
}

TEST(StoredFile, MoveAsideNamesTheDateAndNeverReplacesAnEarlierCopy) {
    FixtureBuilder fixture("StoredFile");
    const auto path = fixture.path("feedback.json");
    const auto when = Date::fromUnixSeconds(1'765'700'000); // 2025-12-14 08:13:20 UTC
    fixture.file("feedback.json", "first");
    EXPECT_EQ(StoredFile::moveAside(path, when), path + ".bad-20251214-081320");
    fixture.file("feedback.json", "second");
    // The same moment gives the same name, which is already taken, so "-2" is added and the first
    // copy survives.
    EXPECT_EQ(StoredFile::moveAside(path, when), path + ".bad-20251214-081320-2");
    EXPECT_EQ(contents(path + ".bad-20251214-081320"), "first");
    EXPECT_EQ(contents(path + ".bad-20251214-081320-2"), "second");
    EXPECT_FALSE(std::filesystem::exists(path));
    // Both earlier moves renamed the file away, so a third call finds no source and throws.
    EXPECT_THROW(StoredFile::moveAside(path, when), std::system_error) << "nothing to move";
}

} // namespace
} // namespace sorvik
