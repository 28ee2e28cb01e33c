/*
 * Pins the JSON form of the settings and permission records and the rules for reading and using
 * them. Records are written to JSON and read back, and hand-written JSON goes through json::parse
 * and json::decode, with DecodingError expected for wrong content. Reading keeps out-of-range
 * numbers as they stand; the effective accessors bound them at the point of use. Further tests
 * cover the shared defaults object, paths that are not UTF-8 and the consent needed for the remote
 * provider.
 */
#include "JsonExpectations.hpp"
#include "SorvikCore/PermissionState.hpp"
#include "SorvikCore/ScanScope.hpp"
#include "SorvikCore/UserSettings.hpp"

#include <gtest/gtest.h>
#include <set>
#include <thread>

namespace sorvik {
namespace {

// The complete key set of a record whose optional path is filled in. The tests compare whole sets,
// so adding, renaming or dropping a key means changing this list too.
const std::set<std::string> settingsKeys{"hasCompletedOnboarding",
                                         "lastScopeKind",
                                         "customScopePath",
                                         "exclusions",
                                         "includeAppContainers",
                                         "crossVolumes",
                                         "retentionThreshold",
                                         "minimumSuggestionSize",
                                         "sizeMode",
                                         "duplicateOptions",
                                         "diagnosticPathLogging",
                                         "intelligence",
                                         "reduceVisualizationMotion"};
const std::set<std::string> intelligenceKeys{"localModelEnabled",      "remoteProviderEnabled",
                                             "remoteConsentGrantedAt", "redactPathsForRemote",
                                             "knowledgeBaseEnabled",   "feedbackSharingOptIn"};

// The set is taken by value, so the shared constants stay intact for the other checks.
std::set<std::string> without(std::set<std::string> keys, const std::string& key) {
    keys.erase(key);
    return keys;
}

// Moves fields away from their defaults, for example a retention threshold of 1024 against 262144,
// so a field lost in writing or reading cannot hide behind its default value.
UserSettings everythingSet() {
    UserSettings settings;
    settings.hasCompletedOnboarding = true;
    settings.lastScopeKind = ScanScopeKind::custom;
    settings.customScopePath = "/Users/a/Projects";
    // Deliberately out of alphabetical order, so a round trip that sorted the list would fail.
    settings.exclusions = {"/b", "/a"};
    settings.includeAppContainers = true;
    settings.crossVolumes = true;
    settings.retentionThreshold = 1024;
    settings.minimumSuggestionSize = 10485760;
    settings.sizeMode = SizeMode::logical;
    settings.duplicateOptions = {102400, 4096, 2};
    settings.diagnosticPathLogging = true;
    // The fraction in 12345.5 catches a date that is cut to a whole number on the way.
    settings.intelligence = {true, true, Date{12345.5}, false, false, true};
    settings.reduceVisualizationMotion = true;
    return settings;
}

TEST(SettingsRecords, JsonRoundTripAndKeys) {
    const Json defaults = UserSettings::defaults();
    // An empty optional is left out of the JSON instead of being written as null, so
    // customScopePath here and remoteConsentGrantedAt below are taken out of the expected sets.
    EXPECT_EQ(keysOf(defaults), without(settingsKeys, "customScopePath"));
    EXPECT_EQ(keysOf(defaults.at("intelligence")), without(intelligenceKeys, "remoteConsentGrantedAt"));
    EXPECT_EQ(defaults.at("sizeMode"), "allocated");
    EXPECT_EQ(defaults.at("lastScopeKind"), "home");
    EXPECT_EQ(defaults.at("retentionThreshold"), 262144);
    EXPECT_EQ(defaults.at("minimumSuggestionSize"), 1048576);
    EXPECT_EQ(
        defaults.at("duplicateOptions"),
        Json::parse(R"({"minimumFileSize":1048576,"partialHashBytes":65536,"maximumConcurrentHashes":4})"));
    EXPECT_EQ(defaults.at("intelligence"),
              Json::parse(R"({"localModelEnabled":false,"remoteProviderEnabled":false,
                              "redactPathsForRemote":true,"knowledgeBaseEnabled":true,
                              "feedbackSharingOptIn":false})"));
    // The round trip runs with the optionals empty and again with them filled, since the two
    // records write different key sets.
    expectRoundTrip(UserSettings::defaults(), without(settingsKeys, "customScopePath"));
    expectRoundTrip(everythingSet(), settingsKeys);
    expectRoundTrip(everythingSet().intelligence, intelligenceKeys);
    expectRoundTrip(PermissionState{PermissionStatus::denied, {"/a", "/b"}, true},
                    {"fullDiskAccess", "bookmarkedFolders", "isSandboxed"});
    EXPECT_EQ(Json(PermissionState{PermissionStatus::notApplicable, {}, false}).at("fullDiskAccess"),
              "notApplicable");
}

TEST(UserSettings, LenientReadingFillsMissingAndNullKeysFromTheDefaults) {
    // Applies one change to a fresh record, so a case states just how its result departs from the
    // defaults. The lambdas passed in must not capture anything, as they convert to a plain
    // function pointer.
    const auto changed = [](void (*change)(UserSettings&)) {
        UserSettings settings;
        change(settings);
        return settings;
    };
    // A missing key and a null both mean the default, and unknown keys are skipped. The
    // intelligence object is filled in field by field: giving redactPathsForRemote alone leaves
    // its other fields at their defaults.
    const struct {
        std::string text;
        UserSettings expected;
    } cases[] = {
        {"{}", UserSettings::defaults()},
        {R"({"retentionThreshold": 1024})", changed([](UserSettings& s) { s.retentionThreshold = 1024; })},
        {R"({"retentionThreshold": null})", UserSettings::defaults()},
        {R"({"lastScopeKind": "startupDisk"})",
         changed([](UserSettings& s) { s.lastScopeKind = ScanScopeKind::startupDisk; })},
        {R"({"customScopePath": null, "unknownKey": [1, 2]})", UserSettings::defaults()},
        {R"({"intelligence": {"redactPathsForRemote": false}})",
         changed([](UserSettings& s) { s.intelligence.redactPathsForRemote = false; })},
        {R"({"intelligence": {}})", UserSettings::defaults()},
        {R"({"intelligence": null, "duplicateOptions": null})", UserSettings::defaults()},
        {R"({"duplicateOptions": {"minimumFileSize": 1, "partialHashBytes": 0, "maximumConcurrentHashes": 1000000}})",
         changed([](UserSettings& s) {
             // Zero bytes and a million hashes are stored as read; a decoded record can therefore
             // hold values that must go through the effective accessors before use.
             s.duplicateOptions = {1, 0, 1000000};
         })},
        {R"({"minimumSuggestionSize": -5, "sizeMode": "logical"})", changed([](UserSettings& s) {
             s.minimumSuggestionSize = -5;
             s.sizeMode = SizeMode::logical;
         })},
        {R"({"exclusions": ["/z", "/a"], "crossVolumes": true})", changed([](UserSettings& s) {
             s.exclusions = {"/z", "/a"};
             s.crossVolumes = true;
         })},
    };
    for (const auto& c : cases)
        EXPECT_EQ(json::decode<UserSettings>(json::parse(c.text)), c.expected) << c.text;
}

TEST(UserSettings, ReadingFailsOnWrongTypesUnknownCasesAndIncompleteDuplicateOptions) {
    // Leniency covers absent values, not wrong ones. Case names match exactly, so "Home" fails
    // where "home" is a valid name, and types are not converted: 1 is no boolean, "1024" and 1.5
    // are no integers. A duplicateOptions object with missing keys throws, whereas an incomplete
    // intelligence object is filled in.
    for (const char* text : {
             R"({"lastScopeKind": "Home"})",
             R"({"lastScopeKind": 0})",
             R"({"sizeMode": "onDisk"})",
             R"({"crossVolumes": "true"})",
             R"({"retentionThreshold": "1024"})",
             R"({"retentionThreshold": 1.5})",
             R"({"exclusions": "/a"})",
             R"({"exclusions": [1]})",
             R"({"customScopePath": 7})",
             R"({"duplicateOptions": {"minimumFileSize": 1048576}})",
             R"({"duplicateOptions": []})",
             R"({"intelligence": {"localModelEnabled": 1}})",
             R"({"intelligence": {"remoteConsentGrantedAt": "today"}})",
             R"([])",
             R"("settings")",
         })
        EXPECT_THROW(json::decode<UserSettings>(json::parse(text)), DecodingError) << text;
}

TEST(UserSettings, HarmfulNumbersAreBoundedWhereTheyAreUsed) {
    const auto settings = json::decode<UserSettings>(json::parse(
        R"({"minimumSuggestionSize": -1, "retentionThreshold": -4096,
            "duplicateOptions": {"minimumFileSize": -1, "partialHashBytes": 0, "maximumConcurrentHashes": 1000000}})"));
    // The raw value is -1 here, and the accessor raises it to 0.
    EXPECT_EQ(settings.effectiveMinimumSuggestionSize(), 0);
    EXPECT_EQ(settings.duplicateOptions.effectiveMinimumFileSize(), 0);
    // The lower bound is 1 and not 0, since a hash over zero bytes would be the same for files of
    // different content.
    EXPECT_EQ(settings.duplicateOptions.effectivePartialHashBytes(), 1);
    EXPECT_EQ(settings.duplicateOptions.effectiveConcurrentHashes(),
              DuplicateScanOptions::concurrentHashesLimit);
    // The scope is given the raw threshold, and make passes it on unchanged: the field still reads
    // -4096 and effectiveRetentionThreshold() turns it into 0. Code that uses the field directly
    // has to expect negative numbers.
    const auto scope =
        ScanScope::make(ScanScopeKind::home, "/home/a", std::nullopt, settings.crossVolumes,
                        settings.includeAppContainers, settings.exclusions, settings.retentionThreshold);
    EXPECT_EQ(scope.retentionThreshold, -4096);
    EXPECT_EQ(scope.effectiveRetentionThreshold(), 0);
    EXPECT_EQ(UserSettings::defaults().effectiveMinimumSuggestionSize(), 1048576);
}

TEST(UserSettings, DefaultsAreOneValueBuiltOnce) {
    // One slot per thread: the four threads write to separate elements, so no lock is needed.
    const UserSettings* seen[4] = {};
    {
        // A jthread joins when it is destroyed, so the end of this block waits for the threads.
        // Without the block the loop below could read the slots while they are still being
        // written.
        std::vector<std::jthread> threads;
        for (auto& slot : seen)
            threads.emplace_back([&slot] { slot = &UserSettings::defaults(); });
    }
    // Comparing addresses shows that the threads were handed one shared object, which comparing
    // values could not tell from equal copies.
    for (const auto* pointer : seen)
        EXPECT_EQ(pointer, &UserSettings::defaults());
    // The lenient reading cases build their expected records from a default-constructed
    // UserSettings, so the two must agree.
    EXPECT_EQ(UserSettings::defaults(), UserSettings{});
}

TEST(UserSettings, EnteredPathsMustBeUtf8) {
    // No refusal means the path is accepted, and that includes an empty one.
    for (const char* fine : {"/home/ann/Projects", "/home/ann/caf\xC3\xA9", ""})
        EXPECT_EQ(UserSettings::refusalOfEnteredPath(fine), std::nullopt) << fine;
    // The lone byte 0xE9 is é in Latin-1, but in UTF-8 it opens a three-byte sequence that never
    // follows. The message shows U+FFFD in its place, so the refusal itself is valid text.
    EXPECT_EQ(UserSettings::refusalOfEnteredPath("/home/ann/caf\xE9"),
              "\u201C/home/ann/caf\uFFFD\u201D cannot be used: its name is not valid UTF-8 text. Rename the "
              "folder or choose another one.");
}

TEST(UserSettings, WritingNeverFailsOnTextsThatAreNotUtf8) {
    UserSettings settings;
    settings.customScopePath = "/home/ann/caf\xE9";
    settings.exclusions = {"/x/\xFF"};
    // JSON text has to be UTF-8, so writing replaces the bad bytes instead of throwing. That loses
    // information: the path read back no longer names the same folder, a case refusalOfEnteredPath
    // can report beforehand.
    const auto read = json::decode<UserSettings>(json::parse(json::dump(Json(settings))));
    EXPECT_EQ(read.customScopePath, "/home/ann/caf\uFFFD");
    EXPECT_EQ(read.exclusions, std::vector<std::string>{"/x/\uFFFD"});
}

TEST(IntelligenceSettings, RemoteProviderNeedsConsent) {
    // Both the switch and a consent date are required. Date{0} is allowed, so the rule asks
    // whether a date is present and not whether it is nonzero.
    const struct {
        bool enabled;
        std::optional<Date> consent;
        bool allowed;
    } cases[] = {
        {true, std::nullopt, false}, {true, Date{1}, true}, {false, Date{1}, false}, {true, Date{0}, true}};
    for (const auto& c : cases) {
        IntelligenceSettings settings;
        settings.remoteProviderEnabled = c.enabled;
        settings.remoteConsentGrantedAt = c.consent;
        EXPECT_EQ(settings.remoteProviderAllowed(), c.allowed);
    }
}

TEST(PermissionState, StrictReadingAndExactStatusNames) {
    const auto good =
        json::parse(R"({"fullDiskAccess": "granted", "bookmarkedFolders": ["/a"], "isSandboxed": false})");
    EXPECT_EQ(json::decode<PermissionState>(good),
              (PermissionState{PermissionStatus::granted, {"/a"}, false}));
    // A null in this table means that the key is removed, not that it is set to JSON null; other
    // values overwrite the key. Unlike UserSettings, this record has no defaults to fall back on,
    // so a missing key throws.
    const std::pair<std::string, Json> breaks[] = {
        {"isSandboxed", nullptr},      {"fullDiskAccess", nullptr}, {"bookmarkedFolders", nullptr},
        {"fullDiskAccess", "Granted"}, {"isSandboxed", 0},          {"bookmarkedFolders", Json::array({1})},
    };
    for (const auto& [key, value] : breaks) {
        // A fresh copy per case keeps a single fault in the object, so the exception can be traced
        // to the key named in the message.
        auto broken = good;
        if (value.is_null())
            broken.erase(key);
        else
            broken[key] = value;
        EXPECT_THROW(json::decode<PermissionState>(broken), DecodingError) << key << " " << value.dump();
    }
    const char* names[] = {"granted", "denied", "notDetermined", "notApplicable"};
    // Names and cases are matched by position in both directions, so reordering the table without
    // this list makes the test fail.
    for (std::size_t i = 0; i < std::size(names); ++i) {
        EXPECT_EQ(rawValue(permissionStatusTable.allCases()[i]), names[i]);
        EXPECT_EQ(permissionStatusFromRawValue(names[i]), permissionStatusTable.allCases()[i]);
    }
    EXPECT_FALSE(permissionStatusFromRawValue("NotDetermined"));
}

} // namespace
} // namespace sorvik
