/*
 * Checks how an application's name is found from an identifier: first in a built-in table, then,
 * for text shaped like a bundle identifier, in an inventory, and last from the identifier's own
 * final piece. The shape test is also checked by itself, as is an inventory that knows nothing.
 */
#include "SorvikClassification/KnownOrigins.hpp"
#include "SorvikClassification/UnavailableApplicationInventory.hpp"
#include "StubInventory.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

TEST(KnownOrigins, ApplicationNames) {
    testing::StubInventory inventory;
    // The chrome entry is a decoy: expecting Google Chrome shows that the table's name won.
    inventory.names = {{"x.y.disk_tool-agent", "Disk Tool"}, {"com.google.chrome", "Chrome (inventory)"}};
    const struct {
        const char* identifier;
        bool withInventory;
        const char* expected;
    } table[]{
        // The table wins over the inventory, in any letter case.
        {"COM.GOOGLE.CHROME", true, "Google Chrome"},
        {"Discord", false, "Discord"},
        {"Code", false, "Visual Studio Code"},
        {"Microsoft Edge", false, "Microsoft Edge"},
        {"com.apple.dt.Xcode", false, "Xcode"},
        // Not shaped like a bundle identifier: returned as it came.
        {"My Tool", true, "My Tool"},
        {"tool.cache", true, "tool.cache"},
        {"Some-Folder_Name", false, "Some-Folder_Name"},
        // A bundle identifier unknown to the table: the inventory's name, else its last piece.
        {"x.y.disk_tool-agent", false, "disk tool agent"},
        {"x.y.disk_tool-agent", true, "Disk Tool"},
        {"X.Y.Disk_Tool-Agent", true, "Disk Tool"},
        {"org.Example.My-App", true, "My App"},
        {"a..b.c.", false, "c"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.identifier);
        // A null inventory leaves out the middle step, so x.y.disk_tool-agent falls back to its
        // last piece, with _ and - turned into spaces: disk tool agent.
        EXPECT_EQ(KnownOrigins::applicationName(row.identifier, row.withInventory ? &inventory : nullptr),
                  row.expected);
    }
}

TEST(KnownOrigins, TableIsAskedBeforeTheInventory) {
    testing::StubInventory inventory;
    EXPECT_EQ(KnownOrigins::applicationName("com.spotify.client", &inventory), "Spotify");
    EXPECT_EQ(KnownOrigins::applicationName("Not A Bundle", &inventory), "Not A Bundle");
    // The table answers the first call, and the second text has no bundle identifier shape, so
    // neither may query the inventory.
    EXPECT_EQ(inventory.nameQueries, 0);
}

TEST(KnownOrigins, BundleIdentifierShape) {
    // Empty pieces between dots do not count, and three others are needed: a..b.c has three, a..b
    // only two. A space also rules a text out, as in com.my app.x.
    const struct {
        const char* text;
        bool expected;
    } table[]{
        {"com.example.app", true}, {"a..b.c", true},        {".a.b.c.", true}, {"a..b", false},
        {"tool.cache", false},     {"com.my app.x", false}, {"", false},       {"...", false},
        {"a.b.c.d", true},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(KnownOrigins::looksLikeBundleIdentifier(row.text), row.expected);
    }
}

TEST(UnavailableApplicationInventory, KnowsNothing) {
    const UnavailableApplicationInventory inventory;
    for (const auto* identifier : {"com.apple.Safari", "", "x"}) {
        EXPECT_FALSE(inventory.isInstalled(identifier));
        EXPECT_FALSE(inventory.isRunning(identifier));
        EXPECT_EQ(inventory.applicationName(identifier), std::nullopt);
        EXPECT_EQ(inventory.installedVersion(identifier), std::nullopt);
    }
    EXPECT_TRUE(inventory.installedApplicationNames().empty());
}

} // namespace
} // namespace sorvik
