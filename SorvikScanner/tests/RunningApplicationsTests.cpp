/*
 * Checks how desktop entries are matched to running processes, with a process table written into a
 * fixture directory in place of /proc. The tests hand entries, a table and mostly a user id to
 * RunningApplications and compare the set of entry ids it gives. Two of them also read entries
 * from .desktop files and pass running ids to InstalledApplicationsInventory, which looks names up
 * without regard to case. The last one reads the system's own table, so it needs a readable
 * /proc/self/exe.
 */
#include "SorvikScanner/DesktopEntryFolders.hpp"
#include "SorvikScanner/InstalledApplicationsInventory.hpp"
#include "SorvikScanner/RunningApplications.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <climits>
#include <gtest/gtest.h>
#include <unistd.h>

namespace sorvik {
namespace {

DesktopEntry entry(std::string id, std::string exec, std::optional<std::string> flatpak = std::nullopt) {
    DesktopEntry result;
    result.id = std::move(id);
    result.type = "Application";
    result.exec = std::move(exec);
    result.flatpak = std::move(flatpak);
    return result;
}

// A process table of the fixture: each process with its executable link and command line, and
// the sandbox information of a Flatpak process.
struct ProcessTable {
    FixtureBuilder fixture{"Proc"};

    void process(std::string_view pid, std::string_view executable, std::string_view commandLine) {
        fixture.directory(pid);
        if (!executable.empty())
            fixture.symbolicLink(std::string(pid) + "/exe", std::string(executable));
        fixture.file(std::string(pid) + "/cmdline", commandLine);
    }
    void flatpak(std::string_view pid, std::string_view application) {
        // The length 14 counts the 13 characters of the path and the null that ends the argument;
        // built from the literal alone, the string would stop before that null.
        process(pid, "/app/bin/tool", std::string("/app/bin/tool\0", 14));
        // A process's root entry shows the file system as that process sees it, and Flatpak puts
        // .flatpak-info at the top of the sandbox, so the id has to be found through this path.
        fixture.file(std::string(pid) + "/root/.flatpak-info",
                     "[Application]\nname=" + std::string(application) + "\nruntime=runtime/x\n");
    }
    std::string root() const { return fixture.root().string(); }
};

struct RunningApplicationsTest : testing::Test {
    ProcessTable table;
    std::vector<DesktopEntry> entries{
        entry("org.example.Editor", "/opt/editor/bin/editor %F"),
        entry("org.example.Browser", "/usr/bin/browser %u"),
        entry("org.example.Player", "player --fullscreen"),
        entry("org.example.Script", "sh -c \"cd ~ && run-it\""),
        entry("org.flat.Tool", "/usr/bin/flatpak run --command=tool org.flat.Tool", "org.flat.Tool"),
        entry("org.example.Idle", "/opt/idle/idle"),
    };
};

TEST_F(RunningApplicationsTest, ProcessesAreMatchedByExecutableNameOrFlatpakId) {
    // A browser started through a wrapper script: the process's own executable differs, its name matches.
    table.process("100", "/usr/lib/browser/browser",
                  std::string("/usr/lib/browser/browser\0--type=tab\0", 36));
    // Linux appends " (deleted)" to the link once the running file has been replaced or removed,
    // as after an update; the entry must still match.
    table.process("200", "/opt/editor/bin/editor (deleted)", std::string("editor\0", 7));
    table.process("300", "/usr/local/games/player", std::string("player\0", 7));
    // The entry's command and the process's first argument are both sh, yet org.example.Script is
    // not expected: a shell's name does not tell which script it runs.
    table.process("400", "/usr/bin/bash", std::string("sh\0-c\0cd ~ && run-it\0", 22));
    table.flatpak("500", "org.flat.Tool");
    // Neither of these two may add an id: self is not a process number, so org.example.Idle stays
    // out despite its matching link, and 600 has no link and no arguments.
    table.process("self", "/opt/idle/idle", "");
    table.process("600", "", "");
    EXPECT_EQ(RunningApplications(entries, table.root(), ::getuid()).identifiers(),
              (std::set<std::string>{"org.example.Browser", "org.example.Editor", "org.example.Player",
                                     "org.flat.Tool"}));
}

TEST_F(RunningApplicationsTest, OnlyTheUsersProcessesCount) {
    table.process("100", "/usr/lib/browser/browser", std::string("browser\0", 8));
    // The fixture's files belong to the user running the test, so a user id one higher owns none
    // of them.
    EXPECT_TRUE(RunningApplications(entries, table.root(), ::getuid() + 1).identifiers().empty());
}

TEST_F(RunningApplicationsTest, AnEmptyOrMissingTableRunsNothing) {
    EXPECT_TRUE(RunningApplications(entries, table.root()).identifiers().empty());
    EXPECT_TRUE(RunningApplications(entries, table.root() + "/missing").identifiers().empty());
}

// A malformed Exec leaves only its own entry without a program: the folder's other entries are
// listed and matched, and the malformed one is still installed.
TEST_F(RunningApplicationsTest, AMalformedEntryLeavesTheOthersMatched) {
    FixtureBuilder folder("MalformedEntries");
    const auto application = [&](std::string_view id, std::string_view exec) {
        folder.file("applications/" + std::string(id) + ".desktop",
                    "[Desktop Entry]\nType=Application\nName=" + std::string(id) +
                        "\nExec=" + std::string(exec) + "\n");
    };
    application("org.a.First", "/opt/first/first %F");
    application("org.b.Unclosed", "\"/opt/unclosed/unclosed");
    // The file holds two backslashes before the last quote; the desktop file's own unescaping
    // makes them one, which then escapes that quote and leaves the argument unclosed.
    application("org.c.Escaped", "\"/opt/escaped/escaped\\\\\"");
    application("org.d.Second", "second --new");
    table.process("100", "/opt/first/first", std::string("first\0", 6));
    table.process("200", "/opt/unclosed/unclosed", std::string("unclosed\0", 9));
    table.process("300", "/opt/escaped/escaped", std::string("escaped\0", 8));
    table.process("400", "/usr/bin/second", std::string("second\0", 7));

    const auto installed = DesktopEntryFolders::installedApplications({folder.path("applications")});
    ASSERT_EQ(installed.size(), 4u);
    EXPECT_EQ(RunningApplications(installed, table.root(), ::getuid()).identifiers(),
              (std::set<std::string>{"org.a.First", "org.d.Second"}));
    const InstalledApplicationsInventory inventory(std::vector<std::string>{folder.path("applications")},
                                                   [] { return std::set<std::string>{}; });
    EXPECT_EQ(inventory.installedApplicationNames(),
              (std::set<std::string>{"org.a.first", "org.b.unclosed", "org.c.escaped", "org.d.second"}));
}

TEST(RunningApplications, TheTestItselfIsSeenInTheSystemsProcessTable) {
    char self[PATH_MAX] = {};
    // readlink adds no terminator: the zeroed buffer and the byte held back by sizeof self - 1
    // supply it.
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    const std::vector<DesktopEntry> entries{
        entry("org.sorvik.Tests", std::string("\"") + self + "\" --flag")};
    const RunningApplications reader(entries);
    EXPECT_EQ(reader.identifiers(), std::set<std::string>{"org.sorvik.Tests"});

    FixtureBuilder fixture("RunningInventory");
    fixture.file("applications/org.sorvik.Tests.desktop",
                 std::string("[Desktop Entry]\nType=Application\nName=Tests\nExec=") + self + "\n");
    // The callback captures reader by reference, so reader has to outlive the inventory.
    const InstalledApplicationsInventory inventory(std::vector<std::string>{fixture.path("applications")},
                                                   [&] { return reader.identifiers(); });
    EXPECT_TRUE(inventory.isRunning("ORG.SORVIK.TESTS"));
    EXPECT_FALSE(inventory.isRunning("org.sorvik.Other"));
}

} // namespace
} // namespace sorvik
