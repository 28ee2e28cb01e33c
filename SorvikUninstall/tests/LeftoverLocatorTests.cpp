#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikUninstall/LeftoverLocator.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace sorvik {
namespace {

const InstalledApplication tool("com.Example.Tool", "Tool Box", std::nullopt, "/Applications/Tool Box.app");

struct Found {
    std::string relative;
    LeftoverKind kind;
    LeftoverMatch match;
    friend bool operator==(const Found&, const Found&) = default;
};

void PrintTo(const Found& found, std::ostream* out) {
    *out << found.relative << " " << rawValue(found.kind) << " " << rawValue(found.match);
}

class Leftovers : public ::testing::Test {
protected:
    FixtureBuilder home{"Leftovers"};

    std::vector<Found> located(const InstalledApplication& application = tool, std::int64_t limit = 200'000) {
        std::vector<Found> all;
        const LeftoverLocator locator(home.root().string(), limit);
        for (const auto& item : locator.locate(application))
            all.push_back({item.url.substr(home.root().string().size() + 1), item.kind, item.match});
        return all;
    }
};

TEST_F(Leftovers, EachMatchRuleInItsRoot) {
    using K = LeftoverKind;
    using M = LeftoverMatch;
    home.file("Library/Caches/COM.EXAMPLE.TOOL/blob", 17 * 4096);
    home.file("Library/Preferences/com.example.tool.plist", 16 * 4096);
    home.file("Library/Application Support/com.example.tool.plist", 15 * 4096);
    home.file("Library/Preferences/ByHost/com.example.tool.0123-ABCD.plist", 14 * 4096);
    home.file("Library/Preferences/ByHost/com.example.tool.0123-ABCD.txt", 13 * 4096);
    home.file("Library/Group Containers/TEAM123.com.example.tool/data", 12 * 4096);
    home.file("Library/Group Containers/com.example.tool/data", 11 * 4096);
    home.file("Library/Application Support/Tool Box/db", 10 * 4096);
    home.file("Library/Containers/Tool Box/data", 9 * 4096);
    home.file(".config/tool box/settings.ini", 8 * 4096);
    home.file(".config/com.example.tool.conf", 7 * 4096);
    home.file(".config/autostart/com.example.tool.desktop", 6 * 4096);
    home.file(".cache/com.example.tool/thumbs", 5 * 4096);
    home.file(".local/share/Tool Box/library.db", 4 * 4096);
    home.file(".local/state/tool box/log", 3 * 4096);
    home.file(".var/app/com.example.Tool/config/x", 2 * 4096);
    home.file(".var/app/Tool Box/config/x", 1 * 4096);
    EXPECT_EQ(
        located(),
        (std::vector<Found>{
            {"Library/Caches/COM.EXAMPLE.TOOL", K::caches, M::bundleIdentifier},
            {"Library/Preferences/com.example.tool.plist", K::preferences, M::bundleIdentifierFile},
            {"Library/Preferences/ByHost/com.example.tool.0123-ABCD.plist", K::preferences,
             M::bundleIdentifierFile},
            {"Library/Group Containers/TEAM123.com.example.tool", K::groupContainer, M::groupIdentifier},
            {"Library/Group Containers/com.example.tool", K::groupContainer, M::bundleIdentifier},
            {"Library/Application Support/Tool Box", K::applicationSupport, M::applicationName},
            {".config/tool box", K::applicationSupport, M::applicationName},
            {".config/com.example.tool.conf", K::preferences, M::bundleIdentifierFile},
            {".config/autostart/com.example.tool.desktop", K::launchAgent, M::bundleIdentifierFile},
            {".cache/com.example.tool", K::caches, M::bundleIdentifier},
            {".local/share/Tool Box", K::applicationSupport, M::applicationName},
            {".local/state/tool box", K::logs, M::applicationName},
            {".var/app/com.example.Tool", K::container, M::bundleIdentifier},
        }));
}

TEST_F(Leftovers, AnEmptyNameMatchesNothingByName) {
    home.file("Library/Application Support/x", 10);
    const InstalledApplication unnamed("com.example.tool", "", std::nullopt, "/Applications/x.app");
    home.directory("Library/Application Support/ ");
    EXPECT_TRUE(located(unnamed).empty());
}

TEST_F(Leftovers, MeasuringFollowsNoLinkAndStopsOneEntryPastTheLimit) {
    home.file("Library/Caches/com.example.tool/a", 4096);
    home.file("Library/Caches/com.example.tool/sub/b", 4096);
    home.file("elsewhere/huge", 1 << 20);
    home.symbolicLink("Library/Caches/com.example.tool/link", home.path("elsewhere"));
    const LeftoverLocator locator(home.root().string(), 200'000);
    const auto item = locator.measure(home.path("Library/Caches/com.example.tool"), LeftoverKind::caches,
                                      LeftoverMatch::bundleIdentifier);
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->isDirectory);
    EXPECT_EQ(item->itemCount, 4) << "a, sub, sub/b and the link";
    struct stat sub {};
    ASSERT_EQ(::lstat(home.path("Library/Caches/com.example.tool/sub").c_str(), &sub), 0);
    EXPECT_EQ(item->logicalBytes, 2 * 4096 + sub.st_size) << "the two files and the folder entry inside";
    EXPECT_LT(item->logicalBytes, 1 << 20) << "the link's target is not measured";

    const LeftoverLocator limited(home.root().string(), 2);
    EXPECT_EQ(limited
                  .measure(home.path("Library/Caches/com.example.tool"), LeftoverKind::caches,
                           LeftoverMatch::bundleIdentifier)
                  ->itemCount,
              3);
    EXPECT_FALSE(
        locator.measure(home.path("missing"), LeftoverKind::caches, LeftoverMatch::bundleIdentifier));
}

TEST_F(Leftovers, AFolderOfOnlyLinksCountsThemAndWeighsNothing) {
    home.symbolicLink("Library/Logs/Tool Box/one", "/etc/passwd");
    home.symbolicLink("Library/Logs/Tool Box/two", "/etc");
    const LeftoverLocator locator(home.root().string(), 200'000);
    const auto item = locator.measure(home.path("Library/Logs/Tool Box"), LeftoverKind::logs,
                                      LeftoverMatch::applicationName);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->itemCount, 2);
    EXPECT_EQ(item->allocatedBytes, 0);
    EXPECT_EQ(item->logicalBytes, 0);
    EXPECT_FALSE(item->newestModifiedAt);
}

TEST_F(Leftovers, EqualSizesKeepSearchOrder) {
    home.file("Library/Logs/com.example.tool", 0);
    home.file("Library/Caches/com.example.tool", 0);
    const auto found = located();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].kind, LeftoverKind::caches);
    EXPECT_EQ(found[1].kind, LeftoverKind::logs);
}

TEST(LeftoverTexts, EveryKindAndMatchHasItsText) {
    EXPECT_EQ(title(LeftoverKind::container), "Sandbox container");
    EXPECT_EQ(purpose(LeftoverKind::autosave), "Unsaved window contents the app kept for you.");
    EXPECT_EQ(explanation(LeftoverMatch::groupIdentifier, "/Users/a/Library/Group Containers/G.com.a"),
              "The shared container carries the app's bundle identifier.");
    EXPECT_FALSE(isReliable(LeftoverMatch::applicationName));
    EXPECT_TRUE(isReliable(LeftoverMatch::bundleIdentifierFile));
}

// A Linux place names the application's id and desktop entry; the Library folders and bundles keep
// the words of the platform that has them.
TEST(LeftoverTexts, TheMatchSpeaksOfThePlacesOwnPlatform) {
    const struct {
        LeftoverMatch match;
        const char* path;
        const char* text;
    } cases[] = {
        {LeftoverMatch::bundleIdentifier, "/home/a/.config/org.gimp.GIMP",
         "The folder is named exactly like the application's id, the name of its desktop entry."},
        {LeftoverMatch::bundleIdentifier, "/home/a/.var/app/org.gimp.GIMP",
         "The folder is named exactly like the application's id, the name of its desktop entry."},
        {LeftoverMatch::bundleIdentifierFile, "/home/a/.config/autostart/org.gimp.GIMP.desktop",
         "The file is named after the application's id, the name of its desktop entry."},
        {LeftoverMatch::applicationBundle, "/home/a/.local/share/applications/org.gimp.GIMP.desktop",
         "This is the application's desktop entry itself."},
        {LeftoverMatch::applicationName, "/home/a/.config/gimp",
         "The folder is named exactly like the app. Another program could have created it, so check before "
         "removing."},
        {LeftoverMatch::bundleIdentifier, "/Users/a/Library/Caches/com.a.b",
         "The folder is named exactly like the app's bundle identifier."},
        {LeftoverMatch::bundleIdentifierFile, "/Users/a/Library/Preferences/com.a.b.plist",
         "The file is named after the app's bundle identifier."},
        {LeftoverMatch::applicationBundle, "/Applications/B.app", "This is the application bundle itself."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(explanation(c.match, c.path), c.text) << c.path;
}

} // namespace
} // namespace sorvik
