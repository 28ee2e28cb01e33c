/*
 * Checks the two steps of reading os-release data: readFile fetches the text of a file or gives
 * nothing, and parse turns text into a map of fields. They are tested apart, so the parsing cases
 * need no files.
 */
#include "SorvikCore/OsRelease.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

// Quotes are removed only as a matching pair around the value. Inside double quotes a backslash is
// dropped before a quote, dollar sign, backslash or backtick, but kept before other characters, so
// \n stays two characters. A repeated key replaces the earlier value, and a line without a key or
// an equals sign is skipped.
TEST(OsRelease, ParsesAssignmentsAsAShellWould) {
    struct Case {
        const char* name;
        std::string_view contents;
        OsRelease::Fields expected;
    };
    const std::vector<Case> cases{
        {"plain and quoted",
         "ID=debian\nNAME=\"Debian GNU/Linux\"\nVERSION_ID='12'\n",
         {{"ID", "debian"}, {"NAME", "Debian GNU/Linux"}, {"VERSION_ID", "12"}}},
        {"escapes inside double quotes",
         R"(PRETTY_NAME="A \"quoted\" \$name \\ \`x\` \n")",
         {{"PRETTY_NAME", R"(A "quoted" $name \ `x` \n)"}}},
        {"single quotes keep backslashes", R"(NAME='a\"b')", {{"NAME", R"(a\"b)"}}},
        {"mismatched quotes stay", "NAME=\"half\nOTHER='x\"", {{"NAME", "\"half"}, {"OTHER", "'x\""}}},
        {"later wins, comments and junk skipped",
         "# NAME=no\nNAME=a\n\n=value\nnot an assignment\nNAME=b",
         {{"NAME", "b"}}},
        {"Windows line endings and spaces",
         "  ID=fedora \r\nVERSION_ID=40\r\n",
         {{"ID", "fedora"}, {"VERSION_ID", "40"}}},
        {"empty", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OsRelease::parse(c.contents), c.expected) << c.name;
}

TEST(OsRelease, ReadsARegularFileThroughItsLink) {
    FixtureBuilder fixture("OsRelease");
    fixture.file("usr/lib/os-release", std::string_view("ID=debian\n"));
    fixture.directory("etc/folder");
    // The link target is relative to etc, as on common Linux systems, and must be followed.
    fixture.symbolicLink("etc/os-release", "../usr/lib/os-release");
    EXPECT_EQ(OsRelease::readFile(fixture.path("etc/os-release")), "ID=debian\n");
    EXPECT_EQ(OsRelease::readFile(fixture.path("etc/missing")), std::nullopt);
    // A folder can be opened on Linux but has no text to read, so it gives the same empty result
    // as a missing file.
    EXPECT_EQ(OsRelease::readFile(fixture.path("etc/folder")), std::nullopt);
}

} // namespace
} // namespace sorvik
