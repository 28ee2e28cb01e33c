#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/Text.hpp"
#include "SorvikKnowledge/PathRedactor.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

using Kind = PathRedactor::Redaction::Kind;
using Terms = std::vector<std::string>;
using Redactions = std::vector<PathRedactor::Redaction>;

// One row of the tables for expectRedacts: home and path go in, and the remaining fields are what
// must come out.
struct Case {
    const char* name;
    const char* home;
    std::string path;
    const char* pattern;
    Terms terms;
    Redactions redactions;
};

// Runs each row through both entry points of the redactor, redact() and redactedPattern(), which
// have to agree on the pattern.
void expectRedacts(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each home here is named after its user, as /home/<name> is.
        const auto home = PathUtilities::normalize(c.home);
        // The user name is the last component of the normalized home: "/Users/ME/" gives "ME", and
        // the root gives an empty name. The empty braces mean that no extra known names are added.
        const PathRedactor redactor(c.home, {}, home.substr(home.rfind('/') + 1));
        const auto result = redactor.redact(c.path);
        EXPECT_EQ(result.genericPattern, c.pattern);
        EXPECT_EQ(result.terms, c.terms);
        EXPECT_EQ(result.redactions, c.redactions);
        EXPECT_EQ(redactor.redactedPattern(c.path), c.pattern);
    }
}

// The same paths under a Mac home, a Linux home and a home outside both must give the same result,
// since everything below the home is treated alike.
TEST(PathRedactor, WorkedExamplesUnderAMacAndALinuxHome) {
    // The expected lists open with the platform and close with "safe to delete". In between, the
    // application's name comes before the folder that holds it, although the path has them the
    // other way round.
    const Terms safari{"Linux", "Safari", "Caches", "safe to delete"};
    // Traced through the path: fsCachedData becomes <name>, the sixteen hex digits become <id>,
    // and the home itself accounts for the user name.
    const Redactions safariRemoved{
        {Kind::projectOrFolderName, 1}, {Kind::uniqueIdentifier, 1}, {Kind::userName, 1}};
    const Terms build{"Linux", "build", "log file", "safe to delete"};
    const Redactions buildRemoved{{Kind::fileName, 1}, {Kind::projectOrFolderName, 2}, {Kind::userName, 1}};
    expectRedacts({
        {"mac cache", "/Users/me", "/Users/me/Library/Caches/com.apple.Safari/fsCachedData/ABCDEF0123456789",
         "~/Library/Caches/Safari/<name>/<id>", safari, safariRemoved},
        {"mac project", "/Users/me", "/Users/me/Projects/Atlas/build/output.log",
         "~/<name>/<name>/build/<file>.log", build, buildRemoved},
        {"linux cache", "/home/me", "/home/me/Library/Caches/com.apple.Safari/fsCachedData/ABCDEF0123456789",
         "~/Library/Caches/Safari/<name>/<id>", safari, safariRemoved},
        {"linux project", "/home/me", "/home/me/Projects/Atlas/build/output.log",
         "~/<name>/<name>/build/<file>.log", build, buildRemoved},
        {"home outside /home", "/var/lib/builder", "/var/lib/builder/Projects/Atlas/build/output.log",
         "~/<name>/<name>/build/<file>.log", build, buildRemoved},
        {"linux tool cache",
         "/home/me",
         "/home/me/.cache/pip/http",
         "~/.cache/pip/<name>",
         {"Linux", "pip", ".cache", "safe to delete"},
         {{Kind::projectOrFolderName, 1}, {Kind::userName, 1}}},
    });
}

// A home is recognized whatever its letter case, its trailing slash or the detours in the path,
// and so is the home of somebody else under /Users or /home.
TEST(PathRedactor, FindsTheHomeAndOtherUsersHomes) {
    const Terms desktopText{"Linux", "Desktop", "txt file", "safe to delete"};
    const Redactions userAndFile{{Kind::fileName, 1}, {Kind::userName, 1}};
    // The home has to match whole components: /home/meister does not lie in /home/me but is a home
    // of its own. /Users/Shared belongs to nobody and stays in the pattern. Where no component
    // yields a term, "folder" takes its place.
    expectRedacts({
        {"home with trailing slash and other case", "/Users/ME/", "/users/me/Desktop/Notes.txt",
         "~/Desktop/<file>.txt", desktopText, userAndFile},
        {"linux home with trailing slash and other case", "/home/Alice/", "/home/alice/Desktop/Notes.txt",
         "~/Desktop/<file>.txt", desktopText, userAndFile},
        {"unnormalised path", "/home/me", "/home/me/./Music/../Desktop//Notes.txt", "~/Desktop/<file>.txt",
         desktopText, userAndFile},
        {"another mac user", "/Users/me", "/Users/other/Desktop/Notes.txt", "~/Desktop/<file>.txt",
         desktopText, userAndFile},
        {"another linux user", "/home/me", "/home/other/Desktop/Notes.txt", "~/Desktop/<file>.txt",
         desktopText, userAndFile},
        {"a mac user seen from linux", "/home/me", "/Users/other/Desktop/Notes.txt", "~/Desktop/<file>.txt",
         desktopText, userAndFile},
        {"a name that only starts like the home", "/home/me", "/home/meister/Desktop/Notes.txt",
         "~/Desktop/<file>.txt", desktopText, userAndFile},
        // The child of Caches names its owner, so x.tmp is kept as a name.
        {"shared folder stays whole",
         "/Users/me",
         "/Users/Shared/Caches/x.tmp",
         "/Users/Shared/Caches/x.tmp",
         {"Linux", "x.tmp", "Caches", "safe to delete"},
         {}},
        {"shared folder holding a file",
         "/Users/me",
         "/Users/Shared/Atlas/x.tmp",
         "/Users/Shared/<name>/<file>.tmp",
         {"Linux", "tmp file", "safe to delete"},
         {{Kind::fileName, 1}, {Kind::projectOrFolderName, 1}}},
        {"the home itself",
         "/home/me",
         "/home/me",
         "~/",
         {"Linux", "folder", "safe to delete"},
         {{Kind::userName, 1}}},
        {"the users folder alone", "/home/me", "/home", "/home", {"Linux", "folder", "safe to delete"}, {}},
        {"the root", "/home/me", "/", "/", {"Linux", "folder", "safe to delete"}, {}},
        {"the empty path", "/home/me", "", "/", {"Linux", "folder", "safe to delete"}, {}},
        // A process without a known home has "/" as its home, which must not make every path the user's.
        {"root as the home",
         "/",
         "/srv/atlas/notes",
         "/<name>/<name>/<name>",
         {"Linux", "folder", "safe to delete"},
         {{Kind::projectOrFolderName, 3}}},
    });
}

// The pattern is the same in each row; what changes is whether the list says that the user name
// was removed. That depends on whether the home contains the name.
TEST(PathRedactor, SaysTheUserNameWasRemovedOnlyWhenTheHomeHeldIt) {
    const std::string path = "/srv/test-home/.cache/pip/http";
    struct NameCase {
        const char* home;
        const char* userName;
        Redactions redactions;
    };
    // The component http at the end of the path becomes <name>, which accounts for one removed
    // folder in every row.
    const Redactions folder{{Kind::projectOrFolderName, 1}};
    const Redactions folderAndUser{{Kind::projectOrFolderName, 1}, {Kind::userName, 1}};
    // The name must equal a whole component of the home, in any letter case: "test" does not match
    // test-home but "TEST-home" does. It need not be the last component, as the row with "srv"
    // shows.
    const std::vector<NameCase> cases{
        {"/srv/test-home", "alice", folder},      {"/srv/test-home", "", folder},
        {"/srv/test-home", "test", folder},       {"/srv/Test-Home", "TEST-home", folderAndUser},
        {"/srv/test-home", "srv", folderAndUser},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.home) + " of " + c.userName);
        const auto result = PathRedactor(c.home, {}, c.userName).redact(path);
        EXPECT_EQ(result.genericPattern, "~/.cache/pip/<name>");
        EXPECT_EQ(result.redactions, c.redactions);
    }
    // Another user's home holds that user's name, whoever runs the search.
    EXPECT_EQ(PathRedactor("/srv/test-home", {}, "alice").redact("/home/bob/.cache/pip/http").redactions,
              folderAndUser);
}

// Identifiers and versions are looked for first, so they are replaced even where the child of a
// folder would otherwise be kept as an application's name, such as 14.5 in Group Containers.
TEST(PathRedactor, ReplacesIdentifiersAndVersionsBeforeKeepingNames) {
    const Terms containers{"Linux", "Containers", "safe to delete"};
    // Twelve hex digits make an identifier, with hyphens left out of the count, and eleven do not.
    // A version starts with a digit and contains a dot, so beta1.2, 2024 and .5 are ordinary
    // names. Digits of other scripts count as digits.
    expectRedacts({
        {"uuid as the last component",
         "/Users/me",
         "/Users/me/Library/Containers/0f0f0f0f-1111-4222-8333-444444444444",
         "~/Library/Containers/<id>",
         containers,
         {{Kind::uniqueIdentifier, 1}, {Kind::userName, 1}}},
        {"upper-case uuid in the middle",
         "/Users/me",
         "/Users/me/Library/0F0F0F0F-1111-4222-8333-444444444444/x.db",
         "~/Library/<id>/<file>.db",
         {"Linux", "db file", "safe to delete"},
         {{Kind::fileName, 1}, {Kind::uniqueIdentifier, 1}, {Kind::userName, 1}}},
        {"twelve digits are an identifier",
         "/Users/me",
         "/Users/me/Library/202401011200",
         "~/Library/<id>",
         {"Linux", "folder", "safe to delete"},
         {{Kind::uniqueIdentifier, 1}, {Kind::userName, 1}}},
        {"hex with hyphens",
         "/Users/me",
         "/Users/me/Library/ab-cd-ef-01-23-45",
         "~/Library/<id>",
         {"Linux", "folder", "safe to delete"},
         {{Kind::uniqueIdentifier, 1}, {Kind::userName, 1}}},
        {"eleven hex digits are a name",
         "/Users/me",
         "/Users/me/Library/abcdef01234/x",
         "~/Library/<name>/<name>",
         {"Linux", "folder", "safe to delete"},
         {{Kind::projectOrFolderName, 2}, {Kind::userName, 1}}},
        {"child of containers keeps its app name",
         "/Users/me",
         "/Users/me/Library/Containers/com.example.Notes/Data",
         "~/Library/Containers/Notes/Data",
         {"Linux", "Notes", "Containers", "safe to delete"},
         {{Kind::userName, 1}}},
        {"child of group containers that is a version",
         "/Users/me",
         "/Users/me/Library/Group Containers/14.5/x",
         "~/Library/Group Containers/<version>/<name>",
         {"Linux", "Group Containers", "safe to delete"},
         {{Kind::projectOrFolderName, 1}, {Kind::userName, 1}, {Kind::versionName, 1}}},
        {"versions",
         "/",
         "/opt/1.2.3/15.0 (23A344)/1..2",
         "/opt/<version>/<version>/<version>",
         {"Linux", "folder", "safe to delete"},
         {{Kind::versionName, 3}}},
        {"version in other digits",
         "/",
         "/opt/\u0661\u0664.\u0665/x",
         "/opt/<version>/<name>",
         {"Linux", "folder", "safe to delete"},
         {{Kind::projectOrFolderName, 1}, {Kind::versionName, 1}}},
        {"not versions",
         "/",
         "/opt/beta1.2/2024/.5/x",
         "/opt/<name>/<name>/<name>/<name>",
         {"Linux", "folder", "safe to delete"},
         {{Kind::projectOrFolderName, 4}}},
    });
}

// Shows what stays readable: well-known folders and tools, known file names at the end of a path,
// and the direct children of folders that hold one folder per application.
TEST(PathRedactor, KeepsWellKnownFoldersToolsAndFiles) {
    const Redactions user{{Kind::userName, 1}};
    // For rows in which a single folder, such as Projects, is replaced besides the home.
    const Redactions userAndFolder{{Kind::projectOrFolderName, 1}, {Kind::userName, 1}};
    // A name of three dotted parts is cut to its last one, as com.apple.Safari is, unless that
    // part is as short as the "gz" of archive.tar.gz. An extension of seven characters is not
    // taken for one, and neither is the text after a leading dot. Repeated terms are dropped only
    // if they match exactly, so Caches and caches both stay.
    expectRedacts({
        {"kept folder before a known name",
         "/Users/me",
         "/Users/me/Library/Developer/Xcode/DerivedData",
         "~/Library/Developer/Xcode/DerivedData",
         {"Linux", "Developer", "Xcode", "DerivedData", "safe to delete"},
         user},
        {"known name only",
         "/Users/me",
         "/Users/me/Projects/Slack/x",
         "~/<name>/Slack/<name>",
         {"Linux", "Slack", "safe to delete"},
         {{Kind::projectOrFolderName, 2}, {Kind::userName, 1}}},
        {"owner folder names its child",
         "/Users/me",
         "/Users/me/Library/Application Support/Atlas Maker",
         "~/Library/Application Support/Atlas Maker",
         {"Linux", "Atlas Maker", "Application Support", "safe to delete"},
         user},
        {"known file name",
         "/Users/me",
         "/Users/me/Projects/package.json",
         "~/<name>/package.json",
         {"Linux", "package.json", "safe to delete"},
         userAndFolder},
        {"file with extension",
         "/Users/me",
         "/Users/me/Projects/notes.txt",
         "~/<name>/<file>.txt",
         {"Linux", "txt file", "safe to delete"},
         {{Kind::fileName, 1}, {Kind::projectOrFolderName, 1}, {Kind::userName, 1}}},
        {"three dotted parts with a short last one",
         "/Users/me",
         "/Users/me/Projects/archive.tar.gz",
         "~/<name>/archive.tar.gz",
         {"Linux", "archive.tar.gz", "safe to delete"},
         userAndFolder},
        {"three dotted parts",
         "/Users/me",
         "/Users/me/Projects/report.final.pdf",
         "~/<name>/pdf",
         {"Linux", "pdf", "safe to delete"},
         userAndFolder},
        {"extension of seven characters",
         "/Users/me",
         "/Users/me/Projects/data.backup1",
         "~/<name>/<name>",
         {"Linux", "folder", "safe to delete"},
         {{Kind::projectOrFolderName, 2}, {Kind::userName, 1}}},
        {"no extension",
         "/Users/me",
         "/Users/me/Projects/README",
         "~/<name>/<name>",
         {"Linux", "folder", "safe to delete"},
         {{Kind::projectOrFolderName, 2}, {Kind::userName, 1}}},
        {"leading dot only",
         "/Users/me",
         "/Users/me/Projects/.env",
         "~/<name>/<name>",
         {"Linux", "folder", "safe to delete"},
         {{Kind::projectOrFolderName, 2}, {Kind::userName, 1}}},
        {"known dot file",
         "/Users/me",
         "/Users/me/Projects/.DS_Store",
         "~/<name>/.DS_Store",
         {"Linux", ".DS_Store", "safe to delete"},
         userAndFolder},
        {"known file name not last",
         "/Users/me",
         "/Users/me/package.json/x",
         "~/<name>/<name>",
         {"Linux", "folder", "safe to delete"},
         {{Kind::projectOrFolderName, 2}, {Kind::userName, 1}}},
        {"terms once per list",
         "/Users/me",
         "/Users/me/Library/Caches/Logs/Caches/caches",
         "~/Library/Caches/Logs/Caches/caches",
         {"Linux", "Caches", "Logs", "caches", "safe to delete"},
         user},
        {"two known names",
         "/Users/me",
         "/Users/me/Library/Caches/com.apple.Safari/Safari",
         "~/Library/Caches/Safari/Safari",
         {"Linux", "Safari", "Caches", "safe to delete"},
         user},
    });
}

// In a Linux home, applications name the hidden folders directly in it and the folders directly in its
// XDG places; the folders of the user's own stay out.
TEST(PathRedactor, KeepsTheNamesApplicationsGiveTheFoldersOfALinuxHome) {
    // For rows in which the home is the only thing removed and every other component is kept.
    const Redactions user{{Kind::userName, 1}};
    const Redactions userAndFolder{{Kind::projectOrFolderName, 1}, {Kind::userName, 1}};
    // Expected where no component gives a term. The kept .local and share are among those that
    // give none.
    const Terms folder{"Linux", "folder", "safe to delete"};
    // Only the direct child is kept: .conda stays, but envs and atlas below it are replaced. The
    // place must also lie in a home, since under /srv the folder .config is still known while its
    // child is replaced. An identifier in such a place becomes <id> as everywhere else.
    expectRedacts({
        {"hidden folder in the home",
         "/home/me",
         "/home/me/.conda",
         "~/.conda",
         {"Linux", ".conda", "safe to delete"},
         user},
        {"inside a hidden folder",
         "/home/me",
         "/home/me/.conda/envs/atlas",
         "~/.conda/<name>/<name>",
         {"Linux", ".conda", "safe to delete"},
         {{Kind::projectOrFolderName, 2}, {Kind::userName, 1}}},
        {"in another user's home",
         "/home/me",
         "/home/other/.atlas-sync",
         "~/.atlas-sync",
         {"Linux", ".atlas-sync", "safe to delete"},
         user},
        {"configuration",
         "/home/me",
         "/home/me/.config/atlas-sync/settings.ini",
         "~/.config/atlas-sync/<file>.ini",
         {"Linux", "atlas-sync", ".config", "ini file", "safe to delete"},
         {{Kind::fileName, 1}, {Kind::userName, 1}}},
        {"cache",
         "/home/me",
         "/home/me/.cache/atlas-thumbs",
         "~/.cache/atlas-thumbs",
         {"Linux", "atlas-thumbs", ".cache", "safe to delete"},
         user},
        {"data",
         "/home/me",
         "/home/me/.local/share/Atlas Maker/scratch",
         "~/.local/share/Atlas Maker/<name>",
         {"Linux", "Atlas Maker", "safe to delete"},
         userAndFolder},
        {"Flatpak application",
         "/home/me",
         "/home/me/.var/app/org.example.Atlas/cache",
         "~/.var/app/Atlas/cache",
         {"Linux", "Atlas", "cache", "safe to delete"},
         user},
        {"data folders alone", "/home/me", "/home/me/.local/share", "~/.local/share", folder, user},
        {"other folders of .local",
         "/home/me",
         "/home/me/.local/bin/atlas",
         "~/.local/<name>/<name>",
         folder,
         {{Kind::projectOrFolderName, 2}, {Kind::userName, 1}}},
        {"an identifier in an application's place",
         "/home/me",
         "/home/me/.cache/0123456789abcdef",
         "~/.cache/<id>",
         {"Linux", ".cache", "safe to delete"},
         {{Kind::uniqueIdentifier, 1}, {Kind::userName, 1}}},
        {"a project",
         "/home/me",
         "/home/me/Projects/client-x",
         "~/<name>/<name>",
         folder,
         {{Kind::projectOrFolderName, 2}, {Kind::userName, 1}}},
        {"a document folder",
         "/home/me",
         "/home/me/Documents/client-x",
         "~/Documents/<name>",
         {"Linux", "Documents", "safe to delete"},
         userAndFolder},
        {"a hidden folder of a project",
         "/home/me",
         "/home/me/Projects/.atlas",
         "~/<name>/<name>",
         folder,
         {{Kind::projectOrFolderName, 2}, {Kind::userName, 1}}},
        {"outside a home",
         "/home/me",
         "/srv/.atlas/.config/atlas",
         "/<name>/<name>/.config/<name>",
         {"Linux", ".config", "safe to delete"},
         {{Kind::projectOrFolderName, 3}}},
    });
}

// A name an application would give is the user's own when it holds the account's name or the full
// name, whatever the letter case and the separators, or an "@" as an address does: it is left out and
// said to be removed. The applications' names stay.
TEST(PathRedactor, LeavesOutTheNamesOfAnApplicationsPlaceThatAreTheUsers) {
    // Gets the account and the full name separately, because a component may hold either of them.
    const PathRedactor redactor("/home/annsmith", {}, "annsmith", "Ann Smith");
    const Redactions user{{Kind::userName, 1}};
    // One count for the home and one for the component that held the name.
    const Redactions userTwice{{Kind::userName, 2}};
    const struct {
        const char* path;
        const char* pattern;
        Terms terms;
        Redactions redactions;
    } cases[] = {
        {"/home/annsmith/.annsmith-diary", "~/<name>", {"Linux", "folder", "safe to delete"}, userTwice},
        {"/home/annsmith/.config/annsmith",
         "~/.config/<name>",
         {"Linux", ".config", "safe to delete"},
         userTwice},
        {"/home/annsmith/.cache/annsmith@example.com",
         "~/.cache/<name>",
         {"Linux", ".cache", "safe to delete"},
         userTwice},
        {"/home/annsmith/.config/AnnSmith-Tools/settings.ini",
         "~/.config/<name>/<file>.ini",
         {"Linux", ".config", "ini file", "safe to delete"},
         {{Kind::fileName, 1}, {Kind::userName, 2}}},
        {"/home/annsmith/.local/share/ann_smith notes",
         "~/.local/share/<name>",
         {"Linux", "folder", "safe to delete"},
         userTwice},
        {"/home/annsmith/.var/app/org.example.AnnSmith/cache",
         "~/.var/app/<name>/cache",
         {"Linux", "cache", "safe to delete"},
         userTwice},
        {"/home/annsmith/Library/Application Support/Ann Smith's Notes",
         "~/Library/Application Support/<name>",
         {"Linux", "Application Support", "safe to delete"},
         userTwice},
        {"/home/annsmith/.cache/bob@example.com",
         "~/.cache/<name>",
         {"Linux", ".cache", "safe to delete"},
         {{Kind::projectOrFolderName, 1}, {Kind::userName, 1}}},
        {"/home/annsmith/.conda", "~/.conda", {"Linux", ".conda", "safe to delete"}, user},
        {"/home/annsmith/.mozilla", "~/.mozilla", {"Linux", ".mozilla", "safe to delete"}, user},
        {"/home/annsmith/.config/Code",
         "~/.config/Code",
         {"Linux", "Code", ".config", "safe to delete"},
         user},
        {"/home/annsmith/.cache/smith-tools",
         "~/.cache/<name>",
         {"Linux", ".cache", "safe to delete"},
         userTwice},
        {"/home/annsmith/.cache/annual-report",
         "~/.cache/annual-report",
         {"Linux", "annual-report", ".cache", "safe to delete"},
         user},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto result = redactor.redact(c.path);
        EXPECT_EQ(result.genericPattern, c.pattern);
        EXPECT_EQ(result.terms, c.terms);
        EXPECT_EQ(result.redactions, c.redactions);
    }
    // A short account name is the user's only as a word of its own.
    const PathRedactor shortName("/home/al", {}, "al");
    // The dot and the hyphen set "al" apart as a word of its own, so the folder is replaced.
    EXPECT_EQ(shortName.redactedPattern("/home/al/.al-notes"), "~/<name>");
    EXPECT_EQ(shortName.redactedPattern("/home/al/.config/Al"), "~/.config/<name>");
    EXPECT_EQ(shortName.redactedPattern("/home/al/.config/pulseaudio"), "~/.config/pulseaudio");
    // Calendar contains "al" in the middle of a word, which is no match for so short a name. The
    // component is then cut to its last dotted part as usual.
    EXPECT_EQ(shortName.redactedPattern("/home/al/.var/app/org.gnome.Calendar"), "~/.var/app/Calendar");
    // A known name is an application's even where the account is named so.
    EXPECT_EQ(PathRedactor("/home/code", {}, "code").redactedPattern("/home/code/.config/Code"),
              "~/.config/Code");
    // Without an account or a full name, only an address is the user's.
    const PathRedactor nameless("/home/annsmith");
    // The last component of the home is not taken for the account's name, so this folder stays
    // although it is called the same.
    EXPECT_EQ(nameless.redactedPattern("/home/annsmith/.config/annsmith"), "~/.config/annsmith");
    EXPECT_EQ(nameless.redactedPattern("/home/annsmith/.config/ann@example.com"), "~/.config/<name>");
}

// Every form in which a name of the user can stand in a component is left out: the account's name
// in a file's extension, the full name without its accents, with a plus or an escaped "@" between
// its words, written surname first, and a surname or given name alone, in any letter case.
TEST(PathRedactor, LeavesOutTheUsersNamesInEveryForm) {
    // Each row gives an account, a full name and a path below that account's home, with the
    // pattern and terms expected for it.
    const struct {
        const char* account;
        const char* fullName;
        const char* below;
        const char* pattern;
        Terms terms;
    } cases[] = {
        {"jsmith",
         "John Smith",
         "Documents/notes.jsmith",
         "~/Documents/<name>",
         {"Linux", "Documents", "safe to delete"}},
        {"jsmith",
         "John Smith",
         "Documents/notes.JSMITH",
         "~/Documents/<name>",
         {"Linux", "Documents", "safe to delete"}},
        {"jgarcia",
         "José García",
         ".config/jose-garcia-keys",
         "~/.config/<name>",
         {"Linux", ".config", "safe to delete"}},
        {"jgarcia",
         "José García",
         ".config/GARCÍA",
         "~/.config/<name>",
         {"Linux", ".config", "safe to delete"}},
        {"ada",
         "Ada Lovelace",
         ".config/ada+lovelace",
         "~/.config/<name>",
         {"Linux", ".config", "safe to delete"}},
        {"ada",
         "Ada Lovelace",
         ".cache/ada%40example.org",
         "~/.cache/<name>",
         {"Linux", ".cache", "safe to delete"}},
        {"countess",
         "Ada Lovelace",
         ".cache/bob%40example.org",
         "~/.cache/<name>",
         {"Linux", ".cache", "safe to delete"}},
        {"ada",
         "Ada Lovelace",
         ".config/Lovelace, Ada",
         "~/.config/<name>",
         {"Linux", ".config", "safe to delete"}},
        {"ada",
         "Ada Lovelace",
         ".config/lovelace",
         "~/.config/<name>",
         {"Linux", ".config", "safe to delete"}},
        {"ada",
         "Ada Lovelace",
         ".config/LOVELACE-data/x.ini",
         "~/.config/<name>/<file>.ini",
         {"Linux", ".config", "ini file", "safe to delete"}},
        // A name of fewer than four letters inside a longer word, an initial, and a known name stay.
        {"ada",
         "Ada Lovelace",
         ".cache/adaptive",
         "~/.cache/adaptive",
         {"Linux", "adaptive", ".cache", "safe to delete"}},
        {"kwright",
         "K. Wright",
         ".config/kdeconnect",
         "~/.config/kdeconnect",
         {"Linux", "kdeconnect", ".config", "safe to delete"}},
        {"mozilla", "Mozilla Fan", ".mozilla", "~/.mozilla", {"Linux", ".mozilla", "safe to delete"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.below) + " of " + c.fullName);
        // The home is built from the row's account, so each path starts in the home of the user
        // whose names are looked for.
        const auto home = std::string("/home/") + c.account;
        const auto result = PathRedactor(home, {}, c.account, c.fullName).redact(home + "/" + c.below);
        EXPECT_EQ(result.genericPattern, c.pattern);
        EXPECT_EQ(result.terms, c.terms);
    }
}

// However the user writes a name: fullwidth, its parts joined by any space, dash, hyphen, apostrophe
// or middle dot, or in its usual ASCII spellings. A short name still counts only as a word of its own,
// an initial not at all, and a tool's name stays.
TEST(PathRedactor, LeavesOutTheUsersNamesHoweverTheyAreWritten) {
    // Each row gives a full name, a path below the home and whether its last component must be
    // replaced.
    const struct {
        const char* fullName;
        const char* below;
        bool leftOut;
    } cases[] = {
        {"Ayşe Yıldız", ".config/yildiz-notes", true},
        {"Ayşe Yıldız", ".config/yıldız-notes", true},
        {"Ayşe Yıldız", ".config/AYSE", true},
        {"İpek Aksoy", ".config/ipek-sync", true},
        {"Jürgen Müller", ".config/mueller-notes", true},
        {"Jürgen Müller", ".config/muller-notes", true},
        {"Jürgen Müller", ".config/JUERGEN", true},
        {"Jürgen Müller", ".config/juergenmueller", true},
        {"Heinz Strauß", ".config/strauss", true},
        {"Cæcilie Holm", ".config/caecilie", true},
        {"Bjørn Ødegård", ".config/bjoern", true},
        {"Bjørn Ødegård", ".config/bjorn", true},
        {"Bjørn Ødegård", ".config/odegaard-backup", true},
        {"Bjørn Ødegård", ".config/oedegard", true},
        {"Bjørn Ødegård", ".config/ødegård", true},
        {"Åsa Berg", ".config/aasa-notes", true},
        {"Åsa Berg", ".config/asa-notes", true},
        {"Michał Wałęsa", ".config/michal", true},
        {"Seán O’Brien", ".config/obrien-sync", true},
        {"Seán O'Brien", ".config/o\u2019brien-sync", true},
        {"Seán O\u02BCBrien", ".config/seanobrien", true},
        {"Jean\u3000Picard", ".config/picard", true},
        {"Jean\u3000Picard", ".config/jean", true},
        {"Jean\u2011Luc Picard", ".config/jean-notes", true},
        {"Jean\u2011Luc Picard", ".config/luc", true},
        {"Li Wu", ".config/li\u00B7wu", true},
        {"Li Wu", ".config/li\u2013wu", true},
        {"Li Wu", ".config/wu\u30FBtools", true},
        {"John Smith", ".config/\uFF4A\uFF53\uFF4D\uFF49\uFF54\uFF48", true},
        {"John Smith", ".config/\uFF33\uFF2D\uFF29\uFF34\uFF28-notes", true},
        // A short name inside a longer word, an initial and a tool's name stay.
        {"Li Wu", ".config/olive", false},
        {"Åsa Berg", ".config/masala", false},
        {"Ø. Nygaard", ".config/o-tools", false},
        {"Ö. Nygaard", ".config/oe-tools", false},
        {"Dropbox Müller", ".dropbox", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.below) + " of " + c.fullName);
        // The account is a single letter that is no separate word in any of the paths, so a match
        // has to come from the full name.
        const PathRedactor redactor("/home/u", {}, "u", c.fullName);
        const auto kept = "~/" + std::string(c.below);
        // Cuts the kept pattern after its last slash: "~/.config/yildiz-notes" gives
        // "~/.config/<name>".
        const auto leftOut = kept.substr(0, kept.rfind('/') + 1) + "<name>";
        EXPECT_EQ(redactor.redactedPattern("/home/u/" + std::string(c.below)), c.leftOut ? leftOut : kept);
    }
}

// An account often holds its names in ASCII while a folder writes them with their letters, or the other
// way round, or percent-encoded: each ASCII spelling stands for the letter and the letter for each of
// them. A spelling shortened below four letters still counts only as a word of its own.
TEST(PathRedactor, LeavesOutTheUsersNamesWhicheverWayTheyAreSpelled) {
    // Here the account varies as well, because a row such as joerg has no full name and must match
    // through the account alone.
    const struct {
        const char* account;
        const char* fullName;
        const char* below;
        bool leftOut;
    } cases[] = {
        {"jm", "Juergen Mueller", ".config/Müller-Notizen", true},
        {"jm", "Juergen Mueller", ".config/Muller-Notizen", true},
        {"jm", "Juergen Mueller", ".config/JÜRGEN", true},
        {"joerg", "", ".config/Jörg-backup", true},
        {"joerg", "", ".config/Jorg-backup", true},
        {"ay", "Ayse Yildiz", ".config/yıldız-notes", true},
        {"ay", "Ayse Yildiz", ".config/YİLDİZ", true},
        {"dp", "Đorđe Petrović", ".config/djordje", true},
        {"dp", "Đorđe Petrović", ".config/dorde", true},
        {"dp", "Djordje Petrovic", ".config/Đorđe-notes", true},
        {"bo", "Bjorn Odegaard", ".config/Ødegård-backup", true},
        {"cl", "Caecilie Holm", ".config/cæcilie", true},
        {"mm", "Max Müller", ".config/M%C3%BCller-notes", true},
        {"mm", "Max Mueller", ".config/m%c3%bcller-notes", true},
        {"as", "Ann Smith", ".config/%53mith-notes", true},
        {"as", "Ann Smith", ".config/ann%20smith", true},
        // Decoding would make "%ad" one byte of no letter.
        {"al", "Ada Lovelace", ".config/%ada-notes", true},
        {"ub", "Aase Berg", ".config/ase-notes", true},
        {"ub", "Ueli Maurer", ".config/uli", true},
        // A shortened spelling of fewer than four letters inside a longer word stays.
        {"ub", "Aase Berg", ".config/database", false},
        {"ub", "Ueli Maurer", ".config/julian", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.below) + " of " + c.account + ", " + c.fullName);
        // The home keeps the name u whatever the account is, so the result depends on the names
        // passed in and not on the home's folder.
        const PathRedactor redactor("/home/u", {}, c.account, c.fullName);
        const auto kept = "~/" + std::string(c.below);
        const auto leftOut = kept.substr(0, kept.rfind('/') + 1) + "<name>";
        EXPECT_EQ(redactor.redactedPattern("/home/u/" + std::string(c.below)), c.leftOut ? leftOut : kept);
    }
}

TEST(PathRedactor, ExtraKnownNamesStayWhateverTheirCase) {
    // Extra names may be given in any letter case. They are stored in lower case, as the lookups
    // below show.
    const PathRedactor redactor("/home/me", {"Atlas Tools", "FLATPAK"});
    EXPECT_TRUE(redactor.knownNames().contains("atlas tools"));
    EXPECT_TRUE(redactor.knownNames().contains("flatpak"));
    EXPECT_TRUE(redactor.knownNames().contains("homebrew"));
    // The total includes the two names added above, so this number changes whenever the built-in
    // list does.
    EXPECT_EQ(redactor.knownNames().size(), 59U);
    // As a direct child of .local/share, flatpak would be kept anyway. The folder one level deeper
    // stays only because it is a known name, and it keeps the letter case of the path.
    const auto result = redactor.redact("/home/me/.local/share/flatpak/atlas TOOLS");
    EXPECT_EQ(result.genericPattern, "~/.local/share/flatpak/atlas TOOLS");
    EXPECT_EQ(result.terms, (Terms{"Linux", "flatpak", "atlas TOOLS", "safe to delete"}));
    // The counterpart without extra names: outside an application's place, flatpak is replaced
    // like any other folder.
    EXPECT_EQ(PathRedactor("/home/me").redactedPattern("/home/me/Projects/flatpak"), "~/<name>/<name>");
}

// Names that are no valid UTF-8 are never written out: the pattern is stored as JSON and the
// terms are sent to a search.
TEST(PathRedactor, NamesThatAreNoValidUtf8AreReplaced) {
    // Both names would otherwise leave a trace: the first its last dotted part, as a child of
    // Caches, and the second its .txt extension. With invalid bytes in them, each becomes a plain
    // <name>.
    const PathRedactor redactor("/home/me");
    const auto result = redactor.redact("/home/me/Library/Caches/com.example.\xff\xfe/r\xff.txt");
    EXPECT_EQ(result.genericPattern, "~/Library/Caches/<name>/<name>");
    // Joins the terms so that one check covers the whole list.
    EXPECT_TRUE(text::isValidUtf8(text::joined(result.terms, " ")));
}

// The path holds one or more of each kind, in an order unlike that of the result, so a list in
// path order would fail.
TEST(PathRedactor, RedactionsComeInTheOrderOfTheirKindNames) {
    const auto result =
        PathRedactor("/Users/me", {}, "me").redact("/Users/me/Projects/1.2/ABCDEF012345/Atlas/Old/x.txt");
    EXPECT_EQ(result.genericPattern, "~/<name>/<version>/<id>/<name>/<name>/<file>.txt");
    // Projects, Atlas and Old make up the three folder names. The kinds are sorted by the text of
    // their names, from fileName to versionName.
    EXPECT_EQ(result.redactions, (Redactions{{Kind::fileName, 1},
                                             {Kind::projectOrFolderName, 3},
                                             {Kind::uniqueIdentifier, 1},
                                             {Kind::userName, 1},
                                             {Kind::versionName, 1}}));
    std::vector<std::string_view> ids;
    for (const auto& redaction : result.redactions)
        ids.push_back(redaction.id());
    EXPECT_EQ(ids, (std::vector<std::string_view>{"fileName", "projectOrFolderName", "uniqueIdentifier",
                                                  "userName", "versionName"}));
}

// A single removal reads as a plain sentence. From two on, the count comes first and the
// description after it stays in the singular.
TEST(PathRedactor, DescribesEachRedaction) {
    const struct {
        PathRedactor::Redaction redaction;
        const char* summary;
    } cases[] = {
        {{Kind::userName, 1}, "Removed your user name."},
        {{Kind::projectOrFolderName, 2}, "Removed 2 items: a folder name that is yours, not the app's."},
        {{Kind::fileName, 1}, "Removed the file name (only the kind of file is kept)."},
        {{Kind::uniqueIdentifier, 3}, "Removed 3 items: an identifier that is unique to this computer."},
        {{Kind::versionName, 1}, "Removed a version-specific folder name."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.summary);
        EXPECT_EQ(c.redaction.summary(), c.summary);
        // The identifier of a redaction is the raw name of its kind, so it can be turned back into
        // that kind.
        EXPECT_EQ(redactionKindFromRawValue(c.redaction.id()), c.redaction.kind);
    }
}

// Comparison is exact, so "b" and "B" both stay, and an empty string is kept like any other value.
TEST(PathRedactor, UniquedKeepsFirstOccurrences) {
    EXPECT_EQ(PathRedactor::uniqued({"b", "a", "b", "B", "a", ""}), (Terms{"b", "a", "B", ""}));
    EXPECT_TRUE(PathRedactor::uniqued({}).empty());
}

} // namespace
} // namespace sorvik
