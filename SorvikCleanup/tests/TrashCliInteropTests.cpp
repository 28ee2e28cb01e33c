// What Sorvik puts in the Trash is what other freedesktop programs expect: trash-cli lists it with
// its original path and puts it back.
#include "ChildProcess.hpp"
#include "CleanupTestSupport.hpp"
#include "SorvikCleanup/FileManagerTrashService.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace sorvik {
namespace {

namespace fs = std::filesystem;
using testing::runTool;

std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class TrashCliInteropTest : public ::testing::Test {
protected:
    TrashCliInteropTest() : fixture_("trash-cli"), dataHome_(fixture_.path("data")) {
        if (runTool({"trash-list", "--version"}).status != 0)
            skip_ = true;
    }

    FixtureBuilder fixture_;
    testing::ScopedDataHome dataHome_;
    FileManagerTrashService trash_;
    bool skip_ = false;
};

TEST_F(TrashCliInteropTest, ListedWithTheirOriginalPathsAndPutBack) {
    if (skip_)
        GTEST_SKIP() << "trash-cli is not installed (scripts/install-deps installs it)";
    const std::vector<std::string> names{"with space.txt", "new\nline.txt", "plain folder"};
    for (const auto& name : names) {
        if (name == "plain folder")
            fixture_.file("home/" + name + "/inner", "folder of " + name);
        else
            fixture_.file("home/" + name, "bytes of " + name);
        ASSERT_TRUE(trash_.moveToTrash(ItemLocation::reached(fixture_.path("home/" + name))));
    }

    const auto listed = runTool({"trash-list"});
    ASSERT_EQ(listed.status, 0);
    for (const auto& name : names)
        EXPECT_NE(listed.output.find(" " + fixture_.path("home/" + name) + "\n"), std::string::npos)
            << "not listed: " << name << "\n"
            << listed.output;

    for (const auto& name : names) {
        const auto original = fixture_.path("home/" + name);
        const auto restored = runTool({"trash-restore", original}, "0\n");
        EXPECT_EQ(restored.status, 0) << restored.output;
        const auto file = name == "plain folder" ? original + "/inner" : original;
        EXPECT_EQ(read(file), (name == "plain folder" ? "folder of " : "bytes of ") + name);
    }
    EXPECT_TRUE(fs::is_empty(fixture_.path("data/Trash/files")));
    EXPECT_TRUE(fs::is_empty(fixture_.path("data/Trash/info")));
}

TEST_F(TrashCliInteropTest, NamesThatAreNotUtf8) {
    if (skip_)
        GTEST_SKIP() << "trash-cli is not installed (scripts/install-deps installs it)";
    const std::string name = "caf\xE9 \xFF.txt";
    fixture_.file("home/" + name, "latin-1 name");
    const auto moved = trash_.moveToTrash(ItemLocation::reached(fixture_.path("home/" + name)));
    ASSERT_TRUE(moved);
    // The .trashinfo keeps every byte, percent-encoded.
    EXPECT_NE(read(fixture_.path("data/Trash/info/" + name + ".trashinfo")).find("/caf%E9%20%FF.txt\n"),
              std::string::npos);
    // trash-cli decodes the path as UTF-8 and shows what it cannot decode as U+FFFD, so it lists
    // the item under that name; it cannot put it back under the exact bytes, which Sorvik can.
    const auto listed = runTool({"trash-list"});
    EXPECT_NE(listed.output.find(fixture_.path("home/caf\xEF\xBF\xBD \xEF\xBF\xBD.txt")), std::string::npos)
        << listed.output;
    trash_.restore(*moved, fixture_.path("home/" + name), std::nullopt);
    EXPECT_EQ(read(fixture_.path("home/" + name)), "latin-1 name");
}

} // namespace
} // namespace sorvik
