/*
 * Checks how a system version is taken from os-release text, from a file on disk and from the
 * running machine. The parsing rules are pinned by a table of literal contents, so they need no
 * files. The file test builds a small tree to cover links and unreadable paths, and the last test
 * accepts whatever host it runs on.
 */
#include "SorvikKnowledge/SystemVersion.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

TEST(SystemVersion, ReadsVersionIdPaddedToThreeNumbers) {
    // Expected values are normalised, not copied: "22.04" becomes "22.4.0" because the leading
    // zero is dropped and a missing third number becomes 0, while a fourth number is cut off.
    const struct {
        const char* name;
        const char* contents;
        std::optional<std::string> expected;
    } cases[] = {
        {"debian",
         "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n",
         "12.0.0"},
        {"ubuntu", "NAME=\"Ubuntu\"\nVERSION_ID=\"22.04\"\nVERSION=\"22.04.4 LTS (Jammy Jellyfish)\"\n",
         "22.4.0"},
        {"unquoted", "ID=alpine\nVERSION_ID=3.19.1\n", "3.19.1"},
        {"single quotes", "VERSION_ID='39'", "39.0.0"},
        {"four numbers", "VERSION_ID=1.2.3.4\n", "1.2.3"},
        {"a suffix after the number", "VERSION_ID=\"11-beta\"\n", "11.0.0"},
        {"the last assignment wins", "VERSION_ID=1\nVERSION_ID=2.1\n", "2.1.0"},
        {"rolling release without one", "NAME=\"Arch Linux\"\nBUILD_ID=rolling\n", std::nullopt},
        {"no number", "VERSION_ID=\"rolling\"\n", std::nullopt},
        {"empty", "VERSION_ID=\n", std::nullopt},
        {"only a similar key", "MY_VERSION_ID=7\n", std::nullopt},
        {"indented, as a shell accepts it", "MY_VERSION_ID=7\n VERSION_ID=8\n", "8.0.0"},
        {"empty file", "", std::nullopt},
    };
    for (const auto& c : cases) {
        // Names the row in a failure message, since all rows share one assertion.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SystemVersion::fromOsRelease(c.contents), c.expected);
    }
}

TEST(SystemVersion, ReadsTheFileThroughItsLink) {
    FixtureBuilder fixture("SystemVersion");
    fixture.file("usr/lib/os-release", std::string_view("ID=debian\nVERSION_ID=\"12\"\n"));
    fixture.directory("etc/folder");
    // The target is relative to the link's own directory, etc, hence the leading "..".
    fixture.symbolicLink("etc/os-release", "../usr/lib/os-release");

    EXPECT_EQ(SystemVersion::read(fixture.path("etc/os-release")), "12.0.0");
    EXPECT_EQ(SystemVersion::read(fixture.path("usr/lib/os-release")), "12.0.0");
    EXPECT_EQ(SystemVersion::read(fixture.path("etc/missing")), std::nullopt);
    EXPECT_EQ(SystemVersion::read(fixture.path("etc/folder")), std::nullopt);
}

TEST(SystemVersion, CurrentIsReadOnce) {
    // Comparing addresses, not values, shows that both calls return the same object.
    EXPECT_EQ(&SystemVersion::current(), &SystemVersion::current());
    // The host may have no version, so the format is checked only when there is one; two dots mean
    // three numbers.
    if (const auto& version = SystemVersion::current()) {
        EXPECT_EQ(std::count(version->begin(), version->end(), '.'), 2);
    }
}

} // namespace
} // namespace sorvik
