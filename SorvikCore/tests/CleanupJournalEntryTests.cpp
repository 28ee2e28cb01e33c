/*
 * Pins the JSON form of cleanup operations and journal entries, the names and titles of their
 * status enums, and two rules derived from an entry: whether it can be restored and what name it
 * shows. Two constant records with their optional fields filled are the starting point, and the
 * tests change copies of them, so no test depends on another. Round trips cover writing and
 * reading together, literal expectations fix the stored spelling, and a table of damaged records
 * checks that the readers throw DecodingError.
 */
#include "JsonExpectations.hpp"
#include "SorvikCore/CleanupJournalEntry.hpp"
#include "SorvikCore/CleanupOperation.hpp"
#include "SorvikCore/L10n.hpp"

#include <gtest/gtest.h>
#include <set>

namespace sorvik {
namespace {

// The parse result is dereferenced straight away during static initialisation, so the text has to
// be a valid UUID. The two identifiers differ in one digit, B810 against B811, so a mix-up of id
// and operationID in an entry shows.
const Uuid operationID = *Uuid::parse("6BA7B810-9DAD-11D1-80B4-00C04FD430C8");
const Uuid entryID = *Uuid::parse("6BA7B811-9DAD-11D1-80B4-00C04FD430C8");

// Values are given by position, so their order has to follow the members of the struct. Planned
// and moved bytes differ (4096 and 1024), which exposes a swap of the two.
const CleanupOperation fullOperation{
    operationID, Date{10}, Date{70.25}, CleanupOperationState::completedWithIssues, false, 4096, 1024, 3};
// The identifiers have to be defined above this, because constants in one source file are
// initialised in order of definition. The negative date and the inode above the signed 64-bit
// maximum put the edges of the number handling under test.
const CleanupJournalEntry fullEntry{entryID,
                                    operationID,
                                    "/Users/a/Library/Caches/com.example",
                                    "/Users/a/.local/share/Trash/files/com.example",
                                    4096,
                                    FileCategory::caches,
                                    SafetyLevel::lowRisk,
                                    "caches.user",
                                    "Application cache",
                                    CleanupEntryStatus::movedToTrash,
                                    "Moved.",
                                    Date{-12.5},
                                    FolderIdentity{2049, 0xFFFF'FFFF'FFFF'FFF0, Date{812'345'678.25}}};

// Starts from the full entry and empties its four optional fields, so nine of the thirteen keys
// are left in the JSON. A new optional field has to be reset here too, or the short key list in
// the round trip no longer fits.
CleanupJournalEntry minimalEntry() {
    auto entry = fullEntry;
    entry.trashPath.reset();
    entry.ruleIdentifier.reset();
    entry.message.reset();
    entry.originalFolder.reset();
    entry.status = CleanupEntryStatus::pending;
    return entry;
}

TEST(CleanupJournalRecords, JsonRoundTripAndKeys) {
    const std::set<std::string> operationKeys{"id",       "createdAt",    "finishedAt", "state",
                                              "isDryRun", "plannedBytes", "movedBytes", "itemCount"};
    expectRoundTrip(fullOperation, operationKeys);
    auto running = fullOperation;
    // An operation that has not finished leaves the key out of the JSON instead of writing null,
    // hence the name erased from the expected set.
    running.finishedAt.reset();
    running.state = CleanupOperationState::running;
    auto withoutFinish = operationKeys;
    withoutFinish.erase("finishedAt");
    expectRoundTrip(running, withoutFinish);

    const std::set<std::string> entryKeys{
        "id",       "operationID", "originalPath",   "trashPath",   "allocatedBytes",
        "category", "safetyLevel", "ruleIdentifier", "explanation", "status",
        "message",  "updatedAt",   "originalFolder"};
    expectRoundTrip(fullEntry, entryKeys);
    auto withoutBirth = fullEntry;
    // birthTime sits inside originalFolder, so the top-level keys stay the same; its absence is
    // checked on the nested object at the end of the test.
    withoutBirth.originalFolder->birthTime.reset();
    expectRoundTrip(withoutBirth, entryKeys);
    expectRoundTrip(minimalEntry(), {"id", "operationID", "originalPath", "allocatedBytes", "category",
                                     "safetyLevel", "explanation", "status", "updatedAt"});

    // A round trip still passes when writer and reader change in step, so the stored spelling is
    // also compared with literals.
    const Json operation = fullOperation;
    EXPECT_EQ(operation.at("state"), "completedWithIssues");
    EXPECT_EQ(operation.at("id"), "6BA7B810-9DAD-11D1-80B4-00C04FD430C8");
    EXPECT_EQ(operation.at("finishedAt"), 70.25);
    const Json entry = fullEntry;
    EXPECT_EQ(entry.at("status"), "movedToTrash");
    EXPECT_EQ(entry.at("category"), "caches");
    // Category is stored by name but the safety level as a number, with lowRisk as 1; the reader
    // refuses the text "lowRisk".
    EXPECT_EQ(entry.at("safetyLevel"), 1);
    // 0xFFFF'FFFF'FFFF'FFF0 is 2^64 - 16, or 18446744073709551600. Passing it through a signed
    // 64-bit integer would turn it into -16.
    EXPECT_EQ(entry.at("originalFolder"),
              Json::parse(R"({"device": 2049, "inode": 18446744073709551600, "birthTime": 812345678.25})"));
    EXPECT_FALSE(Json(withoutBirth).at("originalFolder").contains("birthTime"));
}

TEST(CleanupJournalRecords, StrictReadersRefuseMissingKeysWrongTypesAndUnknownCases) {
    const Json operation = fullOperation;
    const Json entry = fullEntry;
    // Each row damages one key of an otherwise valid record. Names are matched with their exact
    // case ("Running" and "Caches" fail), and "moved" and "verify" are endings of title keys, not
    // stored status names. An optional key may be missing, yet a value of the wrong type in it
    // still fails the record. A folder without an inode or with a negative device is refused as
    // well.
    const struct {
        bool isEntry;
        std::string key;
        Json value; // null: the key is removed
    } breaks[] = {
        {false, "id", nullptr},
        {false, "id", "6BA7B810"},
        {false, "createdAt", nullptr},
        {false, "createdAt", "2020-01-01"},
        {false, "state", nullptr},
        {false, "state", "Running"},
        {false, "state", 0},
        {false, "isDryRun", nullptr},
        {false, "isDryRun", "false"},
        {false, "plannedBytes", nullptr},
        {false, "movedBytes", nullptr},
        {false, "itemCount", nullptr},
        {false, "itemCount", 2.5},
        {false, "finishedAt", "later"},
        {true, "id", nullptr},
        {true, "operationID", nullptr},
        {true, "originalPath", nullptr},
        {true, "allocatedBytes", nullptr},
        {true, "category", nullptr},
        {true, "category", "Caches"},
        {true, "safetyLevel", nullptr},
        {true, "safetyLevel", 6},
        {true, "safetyLevel", "lowRisk"},
        {true, "explanation", nullptr},
        {true, "status", nullptr},
        {true, "status", "moved"},
        {true, "status", "verify"},
        {true, "updatedAt", nullptr},
        {true, "trashPath", 3},
        {true, "message", false},
        {true, "originalFolder", "/home"},
        {true, "originalFolder", Json{{"device", 1}}},
        {true, "originalFolder", Json{{"device", -1}, {"inode", 2}}},
    };
    for (const auto& b : breaks) {
        // Copies the record, so damage from one row does not carry over to the next.
        auto broken = b.isEntry ? entry : operation;
        if (b.value.is_null())
            broken.erase(b.key);
        else
            broken[b.key] = b.value;
        SCOPED_TRACE(b.key + " = " + b.value.dump());
        if (b.isEntry)
            EXPECT_THROW(json::decode<CleanupJournalEntry>(broken), DecodingError);
        else
            EXPECT_THROW(json::decode<CleanupOperation>(broken), DecodingError);
    }

    // Null in the table above means removal, so explicit nulls are tested here: in an optional
    // field they read as empty. The unknown key "extra" must not make the reader throw.
    auto withNulls = entry;
    withNulls["trashPath"] = nullptr;
    withNulls["ruleIdentifier"] = nullptr;
    withNulls["message"] = nullptr;
    withNulls["originalFolder"] = nullptr;
    withNulls["extra"] = 1;
    const auto read = json::decode<CleanupJournalEntry>(withNulls);
    EXPECT_FALSE(read.trashPath || read.ruleIdentifier || read.message || read.originalFolder);
}

TEST(CleanupEntryStatus, NamesAndTitles) {
    // Rows stand in the order of the status table, which the loop compares by position. Stored
    // name and title key can differ: needsVerification is stored under that name but titled
    // through entry.verify.
    const struct {
        CleanupEntryStatus status;
        std::string raw;
        std::string key;
        std::string title;
    } cases[] = {
        {CleanupEntryStatus::pending, "pending", "entry.pending", "Pending"},
        {CleanupEntryStatus::movedToTrash, "movedToTrash", "entry.moved", "Moved to Trash"},
        {CleanupEntryStatus::skipped, "skipped", "entry.skipped", "Skipped"},
        {CleanupEntryStatus::failed, "failed", "entry.failed", "Failed"},
        {CleanupEntryStatus::restored, "restored", "entry.restored", "Restored"},
        {CleanupEntryStatus::simulated, "simulated", "entry.simulated", "Would be moved (dry run)"},
        {CleanupEntryStatus::needsVerification, "needsVerification", "entry.verify", "Needs verification"},
        {CleanupEntryStatus::restoring, "restoring", "entry.restoring", "Being put back"},
    };
    // ASSERT rather than EXPECT, because the loop indexes allCases() with positions from the local
    // table and the lengths must agree. It also stops the test when a status is added without a
    // row here.
    ASSERT_EQ(cleanupEntryStatusTable.allCases().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(cleanupEntryStatusTable.allCases()[i], c.status);
        EXPECT_EQ(rawValue(c.status), c.raw);
        EXPECT_EQ(cleanupEntryStatusFromRawValue(c.raw), c.status);
        EXPECT_EQ(titleKey(c.status), c.key);
        EXPECT_EQ(title(c.status), c.title);
        EXPECT_EQ(L10n::string(c.key, ""), c.title);
    }
    EXPECT_FALSE(cleanupEntryStatusFromRawValue("moved"));
    EXPECT_FALSE(cleanupEntryStatusFromRawValue("verify"));

    const char* states[] = {"running",   "completed",   "completedWithIssues",
                            "cancelled", "interrupted", "dryRun"};
    // Checks position and name in both directions, so reordering these operation states or
    // renaming one fails here.
    for (std::size_t i = 0; i < std::size(states); ++i) {
        EXPECT_EQ(rawValue(cleanupOperationStateTable.allCases()[i]), states[i]);
        EXPECT_EQ(cleanupOperationStateFromRawValue(states[i]), cleanupOperationStateTable.allCases()[i]);
    }
    // The stored name is dryRun; the lookup is case-sensitive.
    EXPECT_FALSE(cleanupOperationStateFromRawValue("DryRun"));
}

// canRestore() needs both the movedToTrash status and a trash path. A path alone is not enough: a
// restored entry that still carries one yields false, and so do pending and needsVerification.
TEST(CleanupJournalEntry, RestoreNeedsATrashedItemAtAKnownPlace) {
    const struct {
        CleanupEntryStatus status;
        bool hasTrashPath;
        bool canRestore;
    } cases[] = {
        {CleanupEntryStatus::movedToTrash, true, true},
        {CleanupEntryStatus::movedToTrash, false, false},
        {CleanupEntryStatus::restored, true, false},
        {CleanupEntryStatus::pending, true, false},
        {CleanupEntryStatus::needsVerification, true, false},
    };
    for (const auto& c : cases) {
        auto entry = fullEntry;
        entry.status = c.status;
        if (!c.hasTrashPath)
            entry.trashPath.reset();
        EXPECT_EQ(entry.canRestore(), c.canRestore) << rawValue(c.status) << " " << c.hasTrashPath;
    }
}

// A trailing slash is dropped before the last component is taken, so /Users/a/node_modules/ gives
// node_modules. The root and the empty path have no such component and come back unchanged.
TEST(CleanupJournalEntry, DisplayNameIsTheLastPathComponent) {
    const std::pair<std::string, std::string> cases[] = {
        {"/Users/a/Library/Caches/com.example", "com.example"},
        {"/Users/a/node_modules/", "node_modules"},
        {"/", "/"},
        {"", ""},
        {"/Users/a/report final.pdf", "report final.pdf"},
    };
    for (const auto& [path, name] : cases) {
        auto entry = fullEntry;
        entry.originalPath = path;
        EXPECT_EQ(entry.displayName(), name) << path;
    }
}

} // namespace
} // namespace sorvik
