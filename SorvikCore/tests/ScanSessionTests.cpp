/*
 * Covers the records that describe a scan: its scope, summary, volume and session, with the kinds
 * and states they refer to. Four constant records at the top are shared by the JSON tests, which
 * write them, compare their keys and read them back, then damage a copy one key at a time. Table
 * tests tie each kind or state to its raw name, title and behaviour. The remaining tests work out
 * derived values, such as normalised roots, used capacity and duration. Tests that need a
 * variation copy a shared record first, so they do not depend on each other's order.
 */
#include "JsonExpectations.hpp"
#include "SorvikCore/L10n.hpp"
#include "SorvikCore/ScanSession.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <gtest/gtest.h>
#include <limits>
#include <set>

namespace sorvik {
namespace {

// The space in the root is deliberate: it makes the written URL differ from the stored path, which
// the JSON test checks.
const ScanScope scope{ScanScopeKind::custom,
                      "/Users/a/My Projects",
                      "My Projects",
                      true,
                      false,
                      {"/Users/a/.cache", "/x"},
                      262144};
// The figures agree with one another: the categories add up to 900 + 100 = 1000 logical bytes,
// 4000 + 96 = 4096 allocated bytes and 8 + 2 = 10 files, and 10 files with 2 directories make 12
// retained nodes.
const ScanSummary summary{1000,
                          4096,
                          10,
                          2,
                          12,
                          1,
                          {{"permissionDenied", 1}, {"symbolicLinkNotFollowed", 3}},
                          {{FileCategory::caches, 4000, 900, 8}, {FileCategory::unknown, 96, 100, 2}}};
const VolumeInfo volume{"Data", "/", 500, 200, 120, true, false, "ext4", 230};
// Start and finish lie 90.5 seconds apart, the figure the duration test expects.
const ScanSession session{*Uuid::parse("6BA7B810-9DAD-11D1-80B4-00C04FD430C8"),
                          scope,
                          Date{1000},
                          Date{1090.5},
                          ScanSessionState::completed,
                          summary,
                          1,
                          volume};

const std::set<std::string> scopeKeys{
    "kind",       "rootURL",           "displayName", "crossesVolumes", "includesAppContainers",
    "exclusions", "retentionThreshold"};
const std::set<std::string> summaryKeys{"logicalBytes",   "allocatedBytes",    "fileCount",
                                        "directoryCount", "retainedNodeCount", "issueCount",
                                        "issueCounts",    "categories"};
// The keys of a finished session that has a volume. Both finishedAt and volume drop out of the
// JSON when they are absent.
const std::set<std::string> sessionKeys{"id",    "scope",   "startedAt",          "finishedAt",
                                        "state", "summary", "ruleCatalogVersion", "volume"};
const std::set<std::string> volumeKeys{
    "name",       "mountPath",     "totalCapacity",  "availableCapacity", "availableForImportantUsage",
    "isInternal", "supportsTrash", "fileSystemName", "freeCapacity"};

TEST(ScanSessionRecords, JsonRoundTripAndKeys) {
    expectRoundTrip(scope, scopeKeys);
    expectRoundTrip(summary, summaryKeys);
    // An empty summary still writes all its keys, as its reader refuses a record in which one is
    // missing.
    expectRoundTrip(ScanSummary{}, summaryKeys);
    expectRoundTrip(volume, volumeKeys);
    // A volume about which nothing but name and mount path is known writes just those two keys;
    // none of the seven optional figures appears as null.
    expectRoundTrip(VolumeInfo{"USB", "/media/usb", {}, {}, {}, {}, {}, {}, {}}, {"name", "mountPath"});
    expectRoundTrip(session, sessionKeys);
    auto running = session;
    running.finishedAt.reset();
    running.volume.reset();
    running.state = ScanSessionState::inProgress;
    expectRoundTrip(running, {"id", "scope", "startedAt", "state", "summary", "ruleCatalogVersion"});

    const Json json = session;
    // In memory the root is a plain path, but in JSON it is a file URL with the space escaped as
    // %20. Code that reads the JSON directly must not take it for a path.
    EXPECT_EQ(json.at("scope").at("rootURL"), "file:///Users/a/My%20Projects");
    EXPECT_EQ(json.at("scope").at("kind"), "custom");
    EXPECT_EQ(json.at("state"), "completed");
    // Dates are written as plain numbers, so Date{1000} becomes 1000.
    EXPECT_EQ(json.at("startedAt"), 1000);
    EXPECT_EQ(json.at("summary").at("issueCounts").at("symbolicLinkNotFollowed"), 3);
    EXPECT_EQ(json.at("summary").at("categories").at(0).at("category"), "caches");

    // Reading is more lenient than writing: an explicit null for an optional key counts as absent,
    // and an unknown key is passed over, so the result still equals the session without either.
    auto withNulls = Json(running);
    withNulls["finishedAt"] = nullptr;
    withNulls["volume"] = nullptr;
    withNulls["unknown"] = {1, 2};
    EXPECT_EQ(json::decode<ScanSession>(withNulls), running);
}

TEST(ScanSessionRecords, StrictReadersRefuseMissingKeysWrongTypesAndUnknownCases) {
    // Besides missing keys, the rows try values that a loose reader might convert: the number 1
    // for a truth value, the text "500" for a number, a bare path or an http address for a file
    // URL. Optional keys may be absent, but once present they must be sound, so a volume with a
    // name and no mount path makes the whole session fail.
    const struct {
        std::string record;
        std::string key;
        Json value; // null: the key is removed
    } breaks[] = {
        {"scope", "kind", nullptr},
        {"scope", "kind", "Home"},
        {"scope", "rootURL", nullptr},
        {"scope", "rootURL", "/Users/a"},
        {"scope", "rootURL", "http://example.com/a"},
        {"scope", "displayName", nullptr},
        {"scope", "crossesVolumes", nullptr},
        {"scope", "crossesVolumes", "yes"},
        {"scope", "includesAppContainers", nullptr},
        {"scope", "exclusions", nullptr},
        {"scope", "exclusions", Json::array({1})},
        {"scope", "exclusions", "/x"},
        {"scope", "retentionThreshold", nullptr},
        {"summary", "logicalBytes", nullptr},
        {"summary", "allocatedBytes", nullptr},
        {"summary", "fileCount", nullptr},
        {"summary", "directoryCount", nullptr},
        {"summary", "retainedNodeCount", nullptr},
        {"summary", "issueCount", nullptr},
        {"summary", "issueCounts", nullptr},
        {"summary", "issueCounts", Json::array()},
        {"summary", "issueCounts", Json{{"notFound", "2"}}},
        {"summary", "categories", nullptr},
        {"summary", "categories", Json::array({Json{{"category", "caches"}}})},
        {"session", "id", nullptr},
        {"session", "id", "not-a-uuid"},
        {"session", "scope", nullptr},
        {"session", "startedAt", nullptr},
        {"session", "state", nullptr},
        {"session", "state", "done"},
        {"session", "summary", nullptr},
        {"session", "ruleCatalogVersion", nullptr},
        {"session", "finishedAt", "soon"},
        {"session", "volume", Json{{"name", "x"}}},
        {"volume", "name", nullptr},
        {"volume", "mountPath", nullptr},
        {"volume", "totalCapacity", "500"},
        {"volume", "isInternal", 1},
        {"volume", "fileSystemName", false},
        {"volume", "freeCapacity", "230"},
    };
    for (const auto& b : breaks) {
        SCOPED_TRACE(b.record + "." + b.key + " = " + b.value.dump());
        // Starts from the sound record of the named type, so the damaged key is the only possible
        // reason for the throw. Any name other than the first three falls through to the session.
        Json json = b.record == "scope"     ? Json(scope)
                    : b.record == "summary" ? Json(summary)
                    : b.record == "volume"  ? Json(volume)
                                            : Json(session);
        if (b.value.is_null())
            json.erase(b.key);
        else
            json[b.key] = b.value;
        // Must pick the type that matches the record built above; decoding a summary as a scope
        // would throw for the wrong reason and hide a lenient reader.
        if (b.record == "scope")
            EXPECT_THROW(json::decode<ScanScope>(json), DecodingError);
        else if (b.record == "summary")
            EXPECT_THROW(json::decode<ScanSummary>(json), DecodingError);
        else if (b.record == "volume")
            EXPECT_THROW(json::decode<VolumeInfo>(json), DecodingError);
        else
            EXPECT_THROW(json::decode<ScanSession>(json), DecodingError);
    }
}

TEST(ScanScopeKind, NamesTitlesSymbolsAndDefaultRoots) {
    const struct {
        ScanScopeKind kind;
        std::string raw;
        std::string titleKey;
        std::string title;
        std::string symbol;
        // No value for a volume or a custom folder, which have no fixed place and need a root from
        // the caller.
        std::optional<std::string> root;
    } cases[] = {
        {ScanScopeKind::home, "home", "scope.home", "Home Folder", "house", "/Users/a"},
        {ScanScopeKind::desktop, "desktop", "scope.desktop", "Desktop", "menubar.dock.rectangle",
         "/Users/a/Desktop"},
        {ScanScopeKind::documents, "documents", "scope.documents", "Documents", "doc", "/Users/a/Documents"},
        {ScanScopeKind::downloads, "downloads", "scope.downloads", "Downloads", "arrow.down.circle",
         "/Users/a/Downloads"},
        {ScanScopeKind::library, "library", "scope.library", "Library", "books.vertical", "/Users/a/Library"},
        {ScanScopeKind::developer, "developer", "scope.developer", "Developer", "hammer",
         "/Users/a/Library/Developer"},
        {ScanScopeKind::applications, "applications", "scope.applications", "Applications", "square.grid.2x2",
         "/Applications"},
        {ScanScopeKind::startupDisk, "startupDisk", "", startupDiskName(), "internaldrive", "/"},
        {ScanScopeKind::volume, "volume", "scope.volume", "Volume", "externaldrive", std::nullopt},
        {ScanScopeKind::custom, "custom", "scope.custom", "Folder", "folder", std::nullopt},
    };
    // Stops the test before the loop when the counts differ, since a row's position is also its
    // index in allCases().
    ASSERT_EQ(scanScopeKindTable.allCases().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(scanScopeKindTable.allCases()[i], c.kind);
        EXPECT_EQ(rawValue(c.kind), c.raw);
        EXPECT_EQ(scanScopeKindFromRawValue(c.raw), c.kind);
        // The startup disk's expected title comes from startupDiskName() and not from a fixed
        // text, so the row holds whatever name that function gives.
        EXPECT_EQ(title(c.kind), c.title);
        if (!c.titleKey.empty()) {
            EXPECT_EQ(L10n::string(c.titleKey, ""), c.title);
        }
        EXPECT_EQ(symbolName(c.kind), c.symbol);
        // Most roots hang off the home folder passed in, as with /Users/a giving /Users/a/Library
        // for the library. Applications and the startup disk ignore it and stay at /Applications
        // and /.
        EXPECT_EQ(defaultRootURL(c.kind, "/Users/a"), c.root);
    }
    // A slash at the end of the home path must not be doubled when the folder is appended.
    EXPECT_EQ(defaultRootURL(ScanScopeKind::developer, "/home/b/"), "/home/b/Library/Developer");
    EXPECT_EQ(defaultRootURL(ScanScopeKind::applications, "/home/b"), "/Applications");
    EXPECT_FALSE(scanScopeKindFromRawValue("Home"));
    EXPECT_FALSE(scanScopeKindFromRawValue("startupdisk"));
    EXPECT_FALSE(startupDiskName().empty());
    EXPECT_EQ(L10n::string("scope.startupDisk", ""), "Computer");
}

TEST(ScanScopeKind, OnlyKindsWhoseFolderExistsAreOffered) {
    FixtureBuilder home("OfferedScopes");
    home.directory("Desktop");
    home.directory("Documents");
    home.file("Downloads", 10); // a file where the folder would be
    // The applications kind has no row because its root lies outside the fixture's home, so the
    // answer would depend on the machine running the test. A volume or custom folder is offered
    // whatever the home holds, having no fixed folder to look for.
    const std::pair<ScanScopeKind, bool> cases[] = {
        {ScanScopeKind::home, true},        {ScanScopeKind::desktop, true},
        {ScanScopeKind::documents, true},   {ScanScopeKind::downloads, false},
        {ScanScopeKind::library, false},    {ScanScopeKind::developer, false},
        {ScanScopeKind::startupDisk, true}, {ScanScopeKind::volume, true},
        {ScanScopeKind::custom, true},
    };
    for (const auto& [kind, offered] : cases)
        EXPECT_EQ(isOffered(kind, home.root().string()), offered) << rawValue(kind);
    // One call creates both levels, so the library and developer kinds turn from refused to
    // offered. The same home gave the opposite answer above, which means the answer must follow
    // the disk and not be remembered.
    home.directory("Library/Developer");
    EXPECT_TRUE(isOffered(ScanScopeKind::library, home.root().string()));
    EXPECT_TRUE(isOffered(ScanScopeKind::developer, home.root().string()));
    // The home kind needs its folder too: a home path that was never created is not offered.
    EXPECT_FALSE(isOffered(ScanScopeKind::home, home.path("gone")));
}

TEST(ScanSessionState, NamesTitlesAndIncompleteness) {
    const struct {
        ScanSessionState state;
        std::string raw;
        std::string key;
        std::string title;
        // True for each state but completed. A failed or still running session counts as
        // incomplete just as a cancelled one does.
        bool incomplete;
    } cases[] = {
        {ScanSessionState::inProgress, "inProgress", "session.inProgress", "In progress", true},
        {ScanSessionState::completed, "completed", "session.completed", "Completed", false},
        {ScanSessionState::cancelled, "cancelled", "session.cancelled", "Cancelled (partial results)", true},
        {ScanSessionState::interrupted, "interrupted", "session.interrupted", "Interrupted (partial results)",
         true},
        {ScanSessionState::failed, "failed", "session.failed", "Failed", true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(scanSessionStateTable.allCases()[i], c.state);
        EXPECT_EQ(rawValue(c.state), c.raw);
        EXPECT_EQ(scanSessionStateFromRawValue(c.raw), c.state);
        EXPECT_EQ(title(c.state), c.title);
        EXPECT_EQ(L10n::string(c.key, ""), c.title);
        EXPECT_EQ(isIncomplete(c.state), c.incomplete);
    }
    EXPECT_FALSE(scanSessionStateFromRawValue("Completed"));
}

TEST(ScanScope, MakeStandardisesTheRootAndNamesTheScope) {
    // Without a given name, a home scope takes its kind's title while a custom folder or volume
    // takes the last part of the path. That part is taken from the root as passed in, before it is
    // normalised: /Users/a/Projects/.. is stored as /Users/a but named "..". A given name wins in
    // either case.
    const struct {
        ScanScopeKind kind;
        std::string root;
        std::optional<std::string> name;
        std::string storedRoot;
        std::string displayName;
    } cases[] = {
        {ScanScopeKind::custom, "/Users/a/Projects", std::nullopt, "/Users/a/Projects", "Projects"},
        {ScanScopeKind::custom, "/Users/a/Projects/", std::nullopt, "/Users/a/Projects", "Projects"},
        {ScanScopeKind::home, "/Users/a", std::nullopt, "/Users/a", "Home Folder"},
        {ScanScopeKind::home, "/Users/a", "Mine", "/Users/a", "Mine"},
        {ScanScopeKind::custom, "/Users/a/Projects", "Work", "/Users/a/Projects", "Work"},
        {ScanScopeKind::volume, "/media/b/../usb/./Disk", std::nullopt, "/media/usb/Disk", "Disk"},
        {ScanScopeKind::custom, "/Users/a/Projects/..", std::nullopt, "/Users/a", ".."},
        {ScanScopeKind::desktop, "/Users/a/x/../Desktop", std::nullopt, "/Users/a/Desktop", "Desktop"},
        {ScanScopeKind::startupDisk, "/", std::nullopt, "/", startupDiskName()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root);
        // The exclusions are out of alphabetical order and the threshold is negative on purpose,
        // to show that make() stores both as they come.
        const auto made = ScanScope::make(c.kind, c.root, c.name, true, false, {"/b", "/a"}, -5);
        EXPECT_EQ(made.kind, c.kind);
        EXPECT_EQ(made.rootURL, c.storedRoot);
        EXPECT_EQ(made.id(), c.storedRoot);
        EXPECT_EQ(made.normalizedRootPath(), c.storedRoot);
        EXPECT_EQ(made.displayName, c.displayName);
        EXPECT_TRUE(made.crossesVolumes);
        EXPECT_FALSE(made.includesAppContainers);
        EXPECT_EQ(made.exclusions, (std::vector<std::string>{"/b", "/a"}));
        EXPECT_EQ(made.retentionThreshold, -5);
        // The negative threshold is kept in the field and raised to 0 only by this accessor, so
        // calculations should use the accessor and not the field.
        EXPECT_EQ(made.effectiveRetentionThreshold(), 0);
    }
}

TEST(ScanScope, AFolderNameThatIsNotUtf8KeepsTheScopeWritable) {
    // The byte FF can occur nowhere in valid UTF-8, while file systems such as those on Linux
    // accept it in a name.
    const auto made =
        ScanScope::make(ScanScopeKind::custom, "/data/odd\xFFname", std::nullopt, false, false, {}, 0);
    EXPECT_EQ(made.rootURL, "/data/odd\xFFname");
    // Only the name for display is repaired: the bad byte becomes the three bytes EF BF BD, the
    // replacement character. The root keeps the original byte, as a repaired path would point to a
    // different folder.
    EXPECT_EQ(made.displayName, "odd\xEF\xBF\xBDname");
    // JSON text has to be valid UTF-8, so an unrepaired name would be a problem here. Reading the
    // text back must restore the raw byte in the root.
    const auto text = Json(made).dump();
    EXPECT_EQ(json::decode<ScanScope>(json::parse(text)), made);
}

TEST(ScanScope, IdentityIsTheRootPathAsDecodedFromJson) {
    auto json = Json(scope);
    // Decoding undoes the %20 but, unlike make(), leaves the path otherwise as written. From there
    // id() drops only the slash at the end, while normalizedRootPath() also resolves the ".." and
    // gives /Users/a/Trailing. Two spellings of one folder can therefore differ in id() and agree
    // in the normalised path.
    json["rootURL"] = "file:///Users/a/Odd%20Dir/../Trailing/";
    const auto read = json::decode<ScanScope>(json);
    EXPECT_EQ(read.rootURL, "/Users/a/Odd Dir/../Trailing/");
    EXPECT_EQ(read.id(), "/Users/a/Odd Dir/../Trailing");
    EXPECT_EQ(read.normalizedRootPath(), "/Users/a/Trailing");
    EXPECT_EQ(json::decode<ScanScope>(json::parse(Json(read).dump())), read);
}

TEST(VolumeInfo, UsedAndReservedCapacity) {
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    using Figure = std::optional<std::int64_t>;
    // Used capacity is the total less one figure: free if known, otherwise important, otherwise
    // available. So 500, 200 and 120 give 500 - 120 = 380. No row gives both free and important.
    // The result stays at 0 when more is available than the total, as with 500 and 600, and is
    // absent without a total or a figure to subtract. Reserved capacity is free less available,
    // 200 - 150 = 50, and is absent unless positive; it needs no total. At the limits both stop at
    // the largest number: max less -1 stays max instead of overflowing.
    const struct {
        Figure total, available, important, free, used, reserved;
    } cases[] = {
        {500, 200, 120, {}, 380, {}},
        {500, 200, {}, {}, 300, {}},
        {500, 600, {}, {}, 0, {}},
        {500, 200, 500, {}, 0, {}},
        {{}, 200, 120, {}, {}, {}},
        {500, {}, {}, {}, {}, {}},
        {500, {}, 100, {}, 400, {}},
        {max, -1, {}, {}, max, {}},
        {min, 1, {}, {}, 0, {}},
        // As df counts it: the root reserve is free, not used, and is a figure of its own.
        {1000, 150, {}, 200, 800, 50},
        {1000, 200, {}, 200, 800, {}},
        {{}, 150, {}, 200, {}, 50},
        {1000, {}, {}, 200, 800, {}},
        {1000, 250, {}, 200, 800, {}},
        {1000, -1, {}, max, 0, max},
    };
    for (const auto& c : cases) {
        // In the message -9 marks an absent figure, a number that no row uses.
        SCOPED_TRACE(testing::Message() << c.total.value_or(-9) << " " << c.available.value_or(-9) << " "
                                        << c.free.value_or(-9));
        const VolumeInfo info{"v", "/", c.total, c.available, c.important, {}, {}, {}, c.free};
        EXPECT_EQ(info.usedCapacity(), c.used);
        EXPECT_EQ(info.reservedCapacity(), c.reserved);
    }
}

TEST(ScanSession, Duration) {
    auto finished = session;
    EXPECT_EQ(finished.duration(), 90.5);
    // A session with no finish has no duration at all, rather than one of 0 or one measured up to
    // now.
    finished.finishedAt.reset();
    EXPECT_FALSE(finished.duration());
}

} // namespace
} // namespace sorvik
