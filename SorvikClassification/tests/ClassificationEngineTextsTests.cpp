/*
 * Checks the words ClassificationEngine shows for an item: where it comes from, the filled-in
 * explanation, the project name in front of a hash suffix, the installed app that an installer
 * belongs to, and the reason for a protection. Each test runs a table of inputs and expected
 * results, and the first four tables call static functions directly with hand-made input. The last
 * test goes through classify with an empty catalogue, where the policy's reason reaches both the
 * first evidence line and the explanation.
 */
#include "EngineFixtures.hpp"
#include "StubInventory.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

using namespace testing;

// Wraps patterns and an origin hint in a rule whose other values are the same for each row.
// resolveOrigin needs both parts: the patterns decide whether positions count from the home folder
// or from the root, and the hint says which component to take.
ClassificationRule ruleWith(std::vector<std::string> paths, OriginHint origin) {
    return ClassificationRule({.id = "test.rule",
                               .priority = 1,
                               .match = matching(std::move(paths)),
                               .category = FileCategory::caches,
                               .safety = SafetyLevel::safe,
                               .confidence = 0.9,
                               .origin = std::move(origin)});
}

TEST(ClassificationEngineTexts, ResolveOrigin) {
    // The catalogue is empty because the rule goes straight to resolveOrigin; the engine serves to
    // build contexts for its home folder.
    const ClassificationEngine engine(engineHome, RuleCatalog({}));
    StubInventory inventory;
    // The key is the complete folder name, with its dots, underscore and hyphen. A folder without
    // an entry, such as com.apple.Safari, is shortened to its last part instead.
    inventory.names = {{"x.y.disk_tool-agent", "Disk Tool"}};
    const struct {
        const char* label;
        std::vector<std::string> patterns;
        // Positions start at 0. Below home, Library/Caches/com.apple.Safari has com.apple.Safari
        // at position 2. A root pattern counts from the first component of the path, so position 1
        // of /Applications/Tool.app is Tool.app. When a rule has both kinds and the item is in
        // home, the home count applies; counted from the root, position 2 would be Library. A
        // negative position or one past the end gives no origin.
        OriginHint hint;
        const char* path;
        const char* originPath; // the item's own path when null
        // A node name loses a lower-case .app ending, while .APP and a component taken by position
        // keep theirs. The full name expected for /Volumes/Code/x is not in the stub, so that
        // translation does not come from the inventory.
        std::optional<std::string> expected;
    } table[]{
        {"none", {"~/Library/Caches/*"}, OriginHint{}, "/Users/ann/Library/Caches/x", nullptr, std::nullopt},
        {"fixed",
         {"~/Library/Caches/*"},
         OriginHint::fixed("Xcode"),
         "/Users/ann/Library/Caches/x",
         nullptr,
         "Xcode"},
        {"component after the home folder",
         {"~/Library/Caches/*"},
         OriginHint::componentAfterAnchor(2),
         "/Users/ann/Library/Caches/com.apple.Safari/fsCachedData",
         nullptr,
         "Safari"},
        {"component named by the inventory",
         {"~/Library/Caches/*"},
         OriginHint::componentAfterAnchor(2),
         "/Users/ann/Library/Caches/x.y.disk_tool-agent/deep/inside",
         nullptr,
         "Disk Tool"},
        {"root patterns count from the first component",
         {"/Applications/*"},
         OriginHint::componentAfterAnchor(1),
         "/Applications/Tool.app/Contents",
         nullptr,
         "Tool.app"},
        {"home and root patterns: the home count applies",
         {"/opt/*", "~/Library/Caches/*"},
         OriginHint::componentAfterAnchor(2),
         "/Users/ann/Library/Caches/Slack",
         nullptr,
         "Slack"},
        {"a home pattern outside home counts from 0",
         {"~/Library/Caches/*"},
         OriginHint::componentAfterAnchor(1),
         "/Volumes/Code/x",
         nullptr,
         "Visual Studio Code"},
        {"position beyond the last component",
         {"~/Library/Caches/*"},
         OriginHint::componentAfterAnchor(3),
         "/Users/ann/Library/Caches",
         nullptr,
         std::nullopt},
        {"negative position",
         {"/Applications/*"},
         OriginHint::componentAfterAnchor(-1),
         "/Applications/A",
         nullptr,
         std::nullopt},
        {"node name without .app",
         {"/Applications/*"},
         OriginHint::nodeName(),
         "/Applications/Tool.app",
         nullptr,
         "Tool"},
        {"node name keeps .APP",
         {"/Applications/*"},
         OriginHint::nodeName(),
         "/Applications/Tool.APP",
         nullptr,
         "Tool.APP"},
        {"node name of the origin path",
         {"~/Library/Containers/*"},
         OriginHint::nodeName(),
         "/Users/ann/Library/Containers/com.hnc.Discord/Data/x",
         "/Users/ann/Library/Containers/com.hnc.Discord",
         "Discord"},
        {"parent name of the origin path",
         {"**/.git"},
         OriginHint::parentName(),
         "/Users/ann/Projects/app/.git",
         nullptr,
         "app"},
        {"name without hash suffix",
         {"**/DerivedData/*"},
         OriginHint::nodeNameWithoutHashSuffix(),
         "/Users/ann/DerivedData/MyApp-abcdefghijklmnopqrstuvwxyzab",
         nullptr,
         "MyApp"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.label);
        const auto rule = ruleWith(row.patterns, row.hint);
        const auto context = contextAt(engine, row.path);
        // The origin path goes in beside the context because the two can differ: an item at Data/x
        // inside a container is named after the container folder, not after x.
        EXPECT_EQ(ClassificationEngine::resolveOrigin(rule, context,
                                                      row.originPath ? row.originPath : row.path, &inventory),
                  row.expected);
    }
}

TEST(ClassificationEngineTexts, FillExplanation) {
    const struct {
        // The last two rows fix the order name, origin, parent: {name} turns into {origin} and
        // then into O, and an origin of {parent} turns into a, the parent of /a/b. Swapping two
        // neighbouring steps would leave a placeholder in the text.
        const char* templateText;
        // Supplies both {name} and {parent}: /a/b/c gives c and b. An item directly below the root
        // has / as its parent.
        const char* originPath;
        // Without an origin, {origin} becomes the full node name: com.x.tool stays whole and is
        // not cut to tool.
        std::optional<std::string> origin;
        const char* expected;
    } table[]{
        {"Version-control history for the project “{parent}”. It cannot be recreated unless every change was "
         "pushed to a remote.",
         "/Users/ann/Projects/app/.git", std::nullopt,
         "Version-control history for the project “app”. It cannot be recreated unless every change was "
         "pushed "
         "to a remote."},
        {"Cache of {origin}.", "/Users/ann/Library/Caches/com.x.tool", std::nullopt, "Cache of com.x.tool."},
        {"Cache of {origin}.", "/Users/ann/Library/Caches/com.x.tool", "Tool", "Cache of Tool."},
        {"{name} {name} in {parent}", "/a/b/c", std::nullopt, "c c in b"},
        {"No placeholders.", "/a/b", "X", "No placeholders."},
        {"{parent}", "/Top", std::nullopt, "/"},
        // Each replacement works on the text the previous one produced.
        {"{name}", "/a/{origin}", "O", "O"},
        {"{origin}", "/a/b", "{parent}", "a"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.templateText);
        EXPECT_EQ(ClassificationEngine::fillExplanation(row.templateText, row.originPath, row.origin),
                  row.expected);
    }
}

TEST(ClassificationEngineTexts, NameWithoutHashSuffix) {
    const struct {
        // The part after the last hyphen goes when it has 20 or more lower-case letters: a to t
        // (20) is removed, a to s (19) stays. A capital, a digit or an empty suffix keeps the
        // whole name. The accented é counts as a lower-case letter, so a test limited to ASCII
        // would fail the last row.
        const char* name;
        const char* expected;
    } table[]{
        {"MyApp-abcdefghijklmnopqrstuvwxyzab", "MyApp"},
        {"DerivedDataProject-abcdefghijklmnopqrst", "DerivedDataProject"},
        {"DerivedDataProject-abcdefghijklmnopqrs", "DerivedDataProject-abcdefghijklmnopqrs"},
        {"MyApp-ABCDEFGHIJKLMNOPQRSTUVWXYZ", "MyApp-ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        {"MyApp-abc123defghijklmnopqrstu", "MyApp-abc123defghijklmnopqrstu"},
        {"MyApp-abcdefghijKlmnopqrstuvwx", "MyApp-abcdefghijKlmnopqrstuvwx"},
        {"my-app-abcdefghijklmnopqrstuvwxyz", "my-app"},
        {"NoDash", "NoDash"},
        {"Trailing-", "Trailing-"},
        {"éléphant-abcdefghijklmnopqrsé", "éléphant"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ClassificationEngine::nameWithoutHashSuffix(row.name), row.expected);
    }
}

TEST(ClassificationEngineTexts, InstalledApplicationMatchingInstaller) {
    const struct {
        const char* fileName;
        // Installed names are in lower case, so the case of the file name must not matter. With
        // tool and toolarm both present, Tool-arm64 gives toolarm although the set's order puts
        // tool first; returning the first hit would be wrong.
        std::set<std::string> installed;
        // AB finds nothing even though ab is installed, as two letters are too few. Foo does not
        // match foobar, where the name merely goes on, but a name followed by a separate second
        // word, such as desktop, does match.
        std::optional<std::string> expected;
    } table[]{
        {"Visual-Studio-Code-1.85-universal.dmg", {"visual studio code"}, "visual studio code"},
        {"Foo-Setup-x64.pkg", {"foo"}, "foo"},
        {"Foo-Setup-x64.pkg", {"foobar"}, std::nullopt},
        {"AB.dmg", {"ab"}, std::nullopt},
        {"Tool-arm64.dmg", {"toolarm", "tool"}, "toolarm"},
        {"Tool-arm64.dmg", {"tool"}, "tool"},
        {"Zoom Installer.pkg", {"zoom"}, "zoom"},
        {"Firefox 120.0.dmg", {"firefox"}, "firefox"},
        {"Docker.dmg", {"docker desktop"}, "docker desktop"},
        {"Docker.dmg", {}, std::nullopt},
        {"the-app-setup.dmg", {"the app"}, std::nullopt},
        {"Slack-for-Mac.dmg", {"discord"}, std::nullopt},
        {"GoogleChrome.dmg", {"google chrome"}, "google chrome"},
        {"Google Chrome.dmg", {"google chrome"}, "google chrome"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.fileName);
        EXPECT_EQ(ClassificationEngine::installedApplicationMatchingInstaller(row.fileName, row.installed),
                  row.expected);
    }
}

TEST(ClassificationEngineTexts, ProtectionEvidence) {
    const struct {
        // These are fixed sentences shown to the user, in their macOS wording. On a Linux home
        // classify words some of them differently, as the next test shows.
        ProtectionReason reason;
        const char* expected;
    } table[]{
        {ProtectionReason::systemLocation, "Inside a protected macOS system location."},
        {ProtectionReason::volumeRoot, "The top level of a disk."},
        {ProtectionReason::homeDirectory, "Your home folder itself."},
        {ProtectionReason::structuralFolder, "A standard folder macOS and apps expect to exist."},
        {ProtectionReason::keychain, "Inside ~/Library/Keychains."},
        {ProtectionReason::credentials, "Named or located like credentials or private keys."},
        {ProtectionReason::systemApplication, "An application that ships with macOS."},
        {ProtectionReason::otherUsers, "Inside another user's home folder."},
        {ProtectionReason::applicationSettings, "Inside ~/Library/Preferences."},
        {ProtectionReason::cloudSynced, "Inside a cloud-synced folder."},
        {ProtectionReason::personalAppData,
         "Inside a folder managed by a personal-data app (Mail, Messages, Photos, Safari…)."},
    };
    for (const auto& row : table)
        EXPECT_EQ(ClassificationEngine::protectionEvidenceText(row.reason), row.expected);
}

// The folders of a Linux home and the system's own locations are explained in Linux words; the same
// folder of a Mac keeps its words, and so does a Linux home's verdict on a folder of a Mac.
TEST(ClassificationEngineTexts, ProtectionEvidenceOfALinuxHome) {
    // Neither engine has rules, so a verdict can come from the protection policy alone. This one
    // gets its policy explicitly, the other takes the default.
    const ClassificationEngine linux("/home/me", RuleCatalog({}), ProtectedPathPolicy::liveSystemRoots());
    const ClassificationEngine mac(engineHome, RuleCatalog({}));
    const std::string linuxLine =
        "A standard folder of a Linux home that the desktop and apps expect to exist.";
    const std::string macLine = "A standard folder macOS and apps expect to exist.";
    const std::string linuxSystem = "Inside a protected system location.";
    const std::string macSystem = "Inside a protected macOS system location.";
    const struct {
        // Rows hold references, so the engines and the strings have to be declared before the
        // table and outlive it.
        const ClassificationEngine& engine;
        // The folder matters as well as the engine: .var and Downloads in /home/me get the Linux
        // line, while Library there keeps the Mac line.
        const char* path;
        const std::string& evidence;
    } table[]{
        {linux, "/home/me/.var", linuxLine},
        {linux, "/home/me/Downloads", linuxLine},
        {linux, "/home/me/Library", macLine},
        {mac, "/Users/ann/.config", macLine},
        {linux, "/usr/lib/libc.so.6", linuxSystem},
        {linux, "/boot/vmlinuz", linuxSystem},
        {mac, "/System/Library/Kernels/kernel", macSystem},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.path);
        const auto result = row.engine.classify(contextAt(row.engine, row.path), std::nullopt, nullptr, now);
        // front() of an empty vector is undefined behaviour, so a missing evidence line has to end
        // the test here.
        ASSERT_FALSE(result.evidence().empty());
        EXPECT_EQ(result.evidence().front().summary, row.evidence);
        // With no rule in play, the explanation is the policy's own text. The result of evaluate
        // is dereferenced, so a path added to the table must be one that the policy protects.
        EXPECT_EQ(result.explanation(), row.engine.policy().evaluate(row.path)->explanation);
    }
}

} // namespace
} // namespace sorvik
