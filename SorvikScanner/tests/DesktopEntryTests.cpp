/*
 * Checks how the text of a desktop entry becomes an entry, and how its Exec value becomes a
 * command line. Parsing picks the keys of one group; arguments() then splits Exec, fills in its
 * field codes and refuses malformed lines, and program() takes the first real command from the
 * result. Reading from disk is tested apart, with a link and with paths that must give no entry.
 */
#include "SorvikScanner/DesktopEntry.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

// Holds the awkward cases together: a comment before the group, spaces around an equals sign, a
// localised name, an escaped space, a quoted program behind env, and a later group that repeats
// Name, Exec and Hidden.
constexpr std::string_view editor = R"(# An editor
[Desktop Entry]
Type = Application
Name=Text  Editor
Name[de]=Texteditor
X-AppVersion=2.4\s(beta)
Exec=env GDK_BACKEND=x11 "/opt/Text Editor/bin/editor" --new-window %U
NoDisplay=false

[Desktop Action new-window]
Name=New Window
Exec=other
Hidden=true
)";

TEST(DesktopEntry, ReadsTheKeysOfTheDesktopEntryGroupOnly) {
    const auto entry = DesktopEntry::parse(editor, "org.example.Editor", "/x/org.example.Editor.desktop");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->id, "org.example.Editor");
    EXPECT_EQ(entry->path, "/x/org.example.Editor.desktop");
    EXPECT_EQ(entry->type, "Application");
    EXPECT_EQ(entry->name, "Text  Editor") << "unlocalised, inner spaces kept";
    // The escape \s in the file stands for a space.
    EXPECT_EQ(entry->version, "2.4 (beta)");
    // Both env and its assignment GDK_BACKEND=x11 are passed over, and the quoted path stays one
    // argument despite its space.
    EXPECT_EQ(entry->program(), "/opt/Text Editor/bin/editor");
    EXPECT_FALSE(entry->hidden) << "keys of an action group are not the entry's";
    EXPECT_FALSE(entry->noDisplay);
    EXPECT_EQ(entry->flatpak, std::nullopt);
    EXPECT_TRUE(entry->isListedApplication());
}

TEST(DesktopEntry, TextWithoutTheGroupIsNoEntry) {
    // In the last text the group header stands in a comment, so the name after it belongs to no
    // group.
    for (const auto* text : {"", "Name=x\n", "[Desktop Action a]\nName=x\n", "# [Desktop Entry]\nName=x\n"})
        EXPECT_EQ(DesktopEntry::parse(text, "a", "/a.desktop"), std::nullopt) << text;
}

TEST(DesktopEntry, OnlyShownApplicationsAreListed) {
    // The value is compared with its case, so NoDisplay=True hides nothing. An entry without a
    // Type is not listed either.
    const std::pair<const char*, bool> cases[] = {
        {"[Desktop Entry]\nType=Application\nName=A\n", true},
        {"[Desktop Entry]\nType=Application\nName=A\nHidden=true\n", false},
        {"[Desktop Entry]\nType=Application\nName=A\nNoDisplay=true\n", false},
        {"[Desktop Entry]\nType=Application\nName=A\nNoDisplay=True\n", true},
        {"[Desktop Entry]\nType=Link\nName=A\n", false},
        {"[Desktop Entry]\nName=A\n", false},
    };
    for (const auto& [text, listed] : cases)
        EXPECT_EQ(DesktopEntry::parse(text, "a", "/a")->isListedApplication(), listed) << text;
}

// Exec values as a file holds them: its string escapes are resolved before the quoting.
TEST(DesktopEntry, ExecIsReadAsACommandLine) {
    using Arguments = std::vector<std::string>;
    // Two passes undo the backslashes: four in the file become two as string escapes, then one
    // inside the quotes. %c, %k and %i give the name, the path and "--icon tool", while file codes
    // vanish and a code inside quotes stays as text. Single quotes do not quote. An open quote,
    // text touching a quote, a bare backslash, a tab, an unknown code or %i inside a word refuses
    // the whole line.
    const std::pair<const char*, std::optional<Arguments>> cases[] = {
        {"firefox %u", Arguments{"firefox"}},
        {"  /usr/bin/gimp-2.10   %U  ", Arguments{"/usr/bin/gimp-2.10"}},
        {R"("/opt/My \"Quoted\" App/run" --x)", Arguments{R"(/opt/My "Quoted" App/run)", "--x"}},
        {R"(app "a \\\\ b" "\\$5 \$6" "\`tick\`" "~ | ; 'x' %f")",
         Arguments{"app", R"(a \ b)", "$5 $6", "`tick`", "~ | ; 'x' %f"}},
        {"app --name=%c --from %k %i %f %F %d %D %n %N %v %m",
         Arguments{"app", "--name=Tool", "--from", "/x/tool.desktop", "--icon", "tool"}},
        {"app 100%% x%%y", Arguments{"app", "100%", "x%y"}},
        {R"(app ""  'a b' c=d)", Arguments{"app", "", "'a", "b'", "c=d"}},
        {R"(app\sarg)", Arguments{"app", "arg"}},
        {"", Arguments{}},
        {R"(")", std::nullopt},
        {R"("/opt/app)", std::nullopt},
        {R"("/opt/app\\")", std::nullopt},
        {R"("/opt/app\)", std::nullopt},
        {R"("/opt/app"x)", std::nullopt},
        {R"(/opt/"app")", std::nullopt},
        {R"("a\x")", std::nullopt},
        {R"(app \\ b)", std::nullopt},
        {R"(app\targ)", std::nullopt},
        {"app %z", std::nullopt},
        {"app 100%", std::nullopt},
        {"app --x%i", std::nullopt},
    };
    // The text supplies Name and Icon, so that %c and %i have something to expand to.
    for (const auto& [exec, arguments] : cases) {
        const auto entry =
            DesktopEntry::parse(std::string("[Desktop Entry]\nName=Tool\nIcon=tool\nExec=") + exec + "\n",
                                "tool", "/x/tool.desktop");
        ASSERT_TRUE(entry.has_value()) << exec;
        EXPECT_EQ(entry->arguments(), arguments) << exec;
        // A refused line yields no program, even where its first word could be read.
        if (!arguments) {
            EXPECT_EQ(entry->program(), std::nullopt) << exec;
        }
    }
}

TEST(DesktopEntry, ProgramIsTheFirstArgumentOfExec) {
    // The entry has no icon or files here, so %i and %f vanish and the next word becomes the
    // program. An env with nothing after it, an empty first argument and an unclosed quote later
    // in the line all give none.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"firefox %u", "firefox"},
        {R"("/opt/My App/run" --x)", "/opt/My App/run"},
        {"env A=1 B=2 code --new", "code"},
        {"/usr/bin/env LANG=C app", "app"},
        {"%i app", "app"},
        {"%f app", "app"},
        {"env", std::nullopt},
        {R"("" app)", std::nullopt},
        {"", std::nullopt},
        {R"(app "unclosed)", std::nullopt},
    };
    for (const auto& [exec, program] : cases) {
        DesktopEntry entry;
        entry.exec = exec;
        EXPECT_EQ(entry.program(), program) << exec;
    }
}

TEST(DesktopEntry, ReadingFollowsALinkAndRefusesWhatIsNoSmallFile) {
    FixtureBuilder fixture("DesktopEntry");
    fixture.file("app/export.desktop", "[Desktop Entry]\nType=Application\nName=Linked\n");
    fixture.symbolicLink("applications/org.linked.desktop", fixture.path("app/export.desktop"));
    const auto linked = DesktopEntry::read(fixture.path("applications/org.linked.desktop"), "org.linked");
    ASSERT_TRUE(linked.has_value());
    EXPECT_EQ(linked->name, "Linked");
    // The entry keeps the path it was asked for, not that of the link's target.
    EXPECT_EQ(linked->path, fixture.path("applications/org.linked.desktop"));

    fixture.directory("applications/folder.desktop");
    // One byte above the limit is enough to be refused.
    fixture.file("applications/huge.desktop", std::int64_t(DesktopEntry::sizeLimit + 1));
    for (const auto* name : {"folder.desktop", "huge.desktop", "missing.desktop"})
        EXPECT_EQ(DesktopEntry::read(fixture.path(std::string("applications/") + name), "x"), std::nullopt)
            << name;
}

TEST(DesktopEntry, KeysOfAnyGroupCanBeRead) {
    // Both groups have a key called name, so a reader that ran on into the second group would
    // return x.
    const auto keys = DesktopEntry::keysOfGroup("[Application]\nname=org.example.Tool\n[Instance]\nname=x\n",
                                                "Application");
    ASSERT_TRUE(keys.has_value());
    EXPECT_EQ(keys->at("name"), "org.example.Tool");
    // A missing group is told apart from a group without keys.
    EXPECT_EQ(DesktopEntry::keysOfGroup("[Instance]\nname=x\n", "Application"), std::nullopt);
}

} // namespace
} // namespace sorvik
