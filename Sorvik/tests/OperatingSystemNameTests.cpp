/*
 * Checks how the contents of an os-release file become one display name, and that the running
 * system yields a name too. The parser takes the text itself, so its cases need no file on disk,
 * and it returns an empty optional when the text holds no usable name.
 */
#include "Sorvik/Scan/OperatingSystemName.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace sorvik {
namespace {

TEST(OperatingSystemName, ReadsTheNameAPersonWouldGive) {
    struct Case {
        const char* name;
        std::string contents;
        std::optional<std::string> expected;
    };
    // PRETTY_NAME comes first; failing that, NAME is joined with VERSION or, without one,
    // VERSION_ID, and "Linux" stands in for a missing NAME. ID alone gives nothing. The ELF text
    // is split in two because the hex escape would otherwise take in the E as a further digit.
    const Case cases[] = {
        {"pretty name",
         "NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
         "Debian GNU/Linux 12 (bookworm)"},
        {"name and version", "NAME=\"Fedora Linux\"\nVERSION=\"39 (Workstation Edition)\"\nVERSION_ID=39\n",
         "Fedora Linux 39 (Workstation Edition)"},
        {"name and version number", "NAME='Alpine Linux'\nVERSION_ID=3.19.1\n", "Alpine Linux 3.19.1"},
        {"rolling release", "NAME=\"Arch Linux\"\nID=arch\n", "Arch Linux"},
        {"version alone", "VERSION_ID=22.04\n", "Linux 22.04"},
        {"empty pretty name", "PRETTY_NAME=\"\"\nNAME=Gentoo\n", "Gentoo"},
        {"later assignment wins", "PRETTY_NAME=Old\nPRETTY_NAME=New\n", "New"},
        {"escaped quotes", "PRETTY_NAME=\"My \\\"Own\\\" \\$HOME \\\\ OS\"\n", "My \"Own\" $HOME \\ OS"},
        {"single quotes keep backslashes", "PRETTY_NAME='A\\B'\n", "A\\B"},
        {"windows line ends", "PRETTY_NAME=\"Debian\"\r\nNAME=x\r\n", "Debian"},
        {"no final line feed", "PRETTY_NAME=Void", "Void"},
        {"indented and commented", "# PRETTY_NAME=Hidden\n  NAME=Shown  \n", "Shown"},
        {"terminal escapes dropped", "PRETTY_NAME=\"\x1b[31mRed\x1b[0m\tOS\"\n", "[31mRed[0mOS"},
        {"invalid UTF-8 replaced", "PRETTY_NAME=\"Caf\xe9 OS\"\n", "Caf\xef\xbf\xbd OS"},
        {"empty file", "", std::nullopt},
        {"no name at all", "ID=debian\nHOME_URL=\"https://www.debian.org/\"\n", std::nullopt},
        {"not an os-release file",
         "\x7f"
         "ELF\x02\x01\x01",
         std::nullopt},
        {"blank names", "PRETTY_NAME=\"   \"\nNAME=\"\"\n", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OperatingSystemName::fromOsRelease(c.contents), c.expected) << c.name;
}

TEST(OperatingSystemName, AnOverlongNameIsCutToOneLineAtACharacterBoundary) {
    std::string name;
    for (int i = 0; i < 100; ++i)
        name += "\xc3\xa9"; // é, two bytes
    const auto read = OperatingSystemName::fromOsRelease("PRETTY_NAME=\"" + name + "\"");
    ASSERT_TRUE(read);
    // The 100 letters make 200 bytes, and the limit of 120 falls after the 60th, so the result is
    // 60 whole letters.
    EXPECT_EQ(read->size(), 120u);
    EXPECT_EQ(*read, name.substr(0, 120));
}

TEST(OperatingSystemName, TheRunningSystemHasAName) {
    EXPECT_FALSE(OperatingSystemName::current().empty());
    // Equal addresses show that both calls return a reference to one kept name.
    EXPECT_EQ(&OperatingSystemName::current(), &OperatingSystemName::current());
}

} // namespace
} // namespace sorvik
