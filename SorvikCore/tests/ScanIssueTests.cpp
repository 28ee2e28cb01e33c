/*
 * Fixes the names, texts and JSON form of scan issues, so that a change to any of them shows up as
 * a failed expectation. The kind tests walk one table of rows in the library's own order and
 * compare each row with the lookups in both directions, from kind to text and from text to kind.
 * The record tests write an issue as JSON, compare its set of keys and read it back, then spoil a
 * sound record one key at a time. Each test builds its own data, so they can run in any order.
 */
#include "SorvikCore/L10n.hpp"
#include "SorvikCore/ScanIssue.hpp"

#include <gtest/gtest.h>
#include <set>

namespace sorvik {
namespace {

using Kind = ScanIssue::Kind;

TEST(ScanIssueKind, NamesTextsAndClasses) {
    const struct {
        Kind kind;
        std::string raw;
        // Spelled out for each row because it cannot be derived from the raw name:
        // mountPointSkipped has the key issue.mountPoint, and symbolicLinkNotFollowed has
        // issue.symlink.
        std::string titleKey;
        std::string title;
        std::string explanationStart;
        bool informational;
    } cases[] = {
        {Kind::permissionDenied, "permissionDenied", "issue.permissionDenied", "Permission denied",
         "The file system refused access.", false},
        {Kind::privacyProtected, "privacyProtected", "issue.privacyProtected",
         "Protected by the system's security policy", "The system's security policy keeps", false},
        {Kind::notFound, "notFound", "issue.notFound", "Disappeared during scan", "The item was removed",
         false},
        {Kind::ioError, "ioError", "issue.ioError", "Read error", "The item could not be read.", false},
        {Kind::mountPointSkipped, "mountPointSkipped", "issue.mountPoint", "Other volume not scanned",
         "Another volume is mounted here", true},
        {Kind::alreadyCounted, "alreadyCounted", "issue.alreadyCounted", "Already counted",
         "This is where macOS keeps the startup disk's data. Its folders — Users", true},
        {Kind::symbolicLinkNotFollowed, "symbolicLinkNotFollowed", "issue.symlink",
         "Symbolic link not followed", "Symbolic links are never followed", true},
        {Kind::excluded, "excluded", "issue.excluded", "Excluded by you",
         "You excluded this location from scans. Change this in Settings › Scanning.", true},
        {Kind::appContainersSkipped, "appContainersSkipped", "issue.containers", "Other apps' data skipped",
         "Other apps' sandbox containers", true},
        {Kind::onlineOnly, "onlineOnly", "issue.onlineOnly", "Online-only cloud folder",
         "Only this folder's name is on this computer;", true},
        {Kind::pathTooLong, "pathTooLong", "issue.pathTooLong", "Path too long",
         "The path exceeds the system limit and could not be read.", false},
    };
    // Fatal, unlike the checks below, because the loop uses a row's position as an index into
    // allCases(). The rows must therefore stay in the table's order.
    ASSERT_EQ(scanIssueKindTable.allCases().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(scanIssueKindTable.allCases()[i], c.kind);
        EXPECT_EQ(rawValue(c.kind), c.raw);
        EXPECT_EQ(scanIssueKindFromRawValue(c.raw), c.kind);
        EXPECT_EQ(title(c.kind), c.title);
        EXPECT_EQ(titleKey(c.kind), c.titleKey);
        EXPECT_EQ(L10n::string(c.titleKey, ""), c.title);
        EXPECT_TRUE(explanation(c.kind).starts_with(c.explanationStart));
        // An explanation's key is the title key with a suffix, as in issue.symlink.explanation, so
        // renaming a title key means renaming both entries.
        EXPECT_EQ(L10n::string(c.titleKey + ".explanation", ""), explanation(c.kind));
        EXPECT_EQ(isInformational(c.kind), c.informational);
    }
}

// The candidates are near misses: mountPoint, symlink and containers are endings of title keys,
// and PermissionDenied differs from a raw name in the case of one letter.
TEST(ScanIssueKind, OnlyExactCaseNamesAreRawValues) {
    for (const char* text : {"mountPoint", "symlink", "PermissionDenied", "containers", ""})
        EXPECT_FALSE(scanIssueKindFromRawValue(text)) << text;
}

TEST(ScanIssue, JsonRoundTripAndKeys) {
    const auto id = *Uuid::parse("6BA7B810-9DAD-11D1-80B4-00C04FD430C8");
    const struct {
        ScanIssue issue;
        std::set<std::string> keys;
    } cases[] = {
        {{id, Kind::symbolicLinkNotFollowed, "/a/link", std::nullopt}, {"id", "kind", "path"}},
        {{id, Kind::ioError, "/a/b", "EIO"}, {"id", "kind", "path", "detail"}},
    };
    for (const auto& c : cases) {
        const Json json = c.issue;
        std::set<std::string> keys;
        for (const auto& [key, value] : json.items())
            keys.insert(key);
        // Comparing whole sets also catches a surplus key: an issue without detail must leave the
        // key out, not write it as null.
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(json.at("id"), "6BA7B810-9DAD-11D1-80B4-00C04FD430C8");
        EXPECT_EQ(json.at("kind"), rawValue(c.issue.kind));
        // Goes through text instead of decoding the value at hand, so the record must survive
        // being written out and parsed.
        EXPECT_EQ(json::decode<ScanIssue>(json::parse(json.dump())), c.issue);
    }
}

TEST(ScanIssue, StrictReaderRefusesBrokenRecords) {
    const auto good = json::parse(
        R"({"id": "6BA7B810-9DAD-11D1-80B4-00C04FD430C8", "kind": "notFound", "path": "/x", "other": 1})");
    // The unspoiled record has to decode first, or the throws below would prove nothing. Its extra
    // key "other" is ignored, not refused.
    EXPECT_EQ(json::decode<ScanIssue>(good).path, "/x");
    auto withNullDetail = good;
    withNullDetail["detail"] = nullptr;
    EXPECT_FALSE(json::decode<ScanIssue>(withNullDetail).detail);

    const struct {
        std::string key;
        Json value;
    } breaks[] = {
        {"id", nullptr}, {"id", "not-a-uuid"}, {"kind", nullptr}, {"kind", "mountPoint"},
        {"kind", 2},     {"path", nullptr},    {"path", 5},       {"detail", 5},
    };
    for (const auto& b : breaks) {
        auto broken = good;
        // A null value in a row means the key is taken away. The path row with 5 replaces the
        // value, while the one with nullptr erases it.
        if (b.value.is_null())
            broken.erase(b.key);
        else
            broken[b.key] = b.value;
        EXPECT_THROW(json::decode<ScanIssue>(broken), DecodingError) << b.key << " " << b.value.dump();
    }
    EXPECT_THROW(json::decode<ScanIssue>(Json::array()), DecodingError);
}

} // namespace
} // namespace sorvik
