/*
 * Tests the JSON form of feedback records and of the export payloads made from them, and the texts
 * of the verdicts. bare() and complete() give the same record without and with its optional
 * fields, and makePayload() turns them into export items. The records are written, their keys
 * compared with an exact set, and read back to an equal value. Damaged copies of valid records
 * must then be refused with a DecodingError.
 */
#include "JsonExpectations.hpp"
#include "SorvikCore/ClassificationFeedback.hpp"
#include "SorvikCore/FeedbackExport.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace sorvik {
namespace {

ClassificationFeedback bare() {
    // The parse result is dereferenced unchecked, so this text must stay a valid identifier. The
    // .25 has an exact binary form, which lets the written number be compared for equality below.
    return ClassificationFeedback{.id = *Uuid::parse("6BA7B810-9DAD-11D1-80B4-00C04FD430C8"),
                                  .createdAt = Date{733000000.25},
                                  .genericPattern = "~/Library/Caches/*",
                                  .ruleIdentifier = "caches.user",
                                  .category = FileCategory::caches,
                                  .safetyLevel = SafetyLevel::lowRisk,
                                  .verdict = FeedbackVerdict::inaccurate,
                                  .appVersion = "1.4"};
}

ClassificationFeedback complete() {
    auto feedback = bare();
    feedback.knowledgeEntryID = Uuid::parse("00000000-0000-4000-8000-0000000000AB");
    feedback.note = "Not a cache";
    return feedback;
}

// Wraps the check in one function type, so that records of different types fit into one table. The
// closure keeps its own copy of `value`, and the JSON goes through text and back, so what is
// tested is the form that would be stored.
template <class T> std::function<bool(const Json&)> readsBackAs(const T& value) {
    return [value](const Json& json) { return json::decode<T>(json::parse(json.dump())) == value; };
}

TEST(ClassificationFeedback, RecordsRoundTripWithTheirExactKeys) {
    const std::set<std::string> feedbackKeys{"id",       "createdAt",   "genericPattern", "ruleIdentifier",
                                             "category", "safetyLevel", "verdict",        "appVersion"};
    // The optional keys are added to a copy, because the bare record must be written without them,
    // not with null.
    auto allFeedbackKeys = feedbackKeys;
    allFeedbackKeys.insert({"knowledgeEntryID", "note"});
    // An export item has `month` where the feedback has `createdAt`, and carries neither `id` nor
    // `note`. The complete item below proves this for a record that does have a note.
    const std::set<std::string> itemKeys{"genericPattern", "ruleIdentifier", "category",  "safetyLevel",
                                         "verdict",        "month",          "appVersion"};
    auto allItemKeys = itemKeys;
    allItemKeys.insert("knowledgeEntryID");

    // The last argument is the pack version: 9 adds the key "knowledgePackVersion", while none
    // leaves it out.
    const auto full = FeedbackExport::makePayload({complete()}, true, 9);
    const auto empty = FeedbackExport::makePayload({}, true, std::nullopt);
    const struct {
        const char* name;
        Json written;
        std::set<std::string> keys;
        std::function<bool(const Json&)> readsBack;
    } cases[] = {
        {"bare feedback", bare(), feedbackKeys, readsBackAs(bare())},
        {"complete feedback", complete(), allFeedbackKeys, readsBackAs(complete())},
        {"bare item", FeedbackExport::makePayload({bare()}, true, {}).items[0], itemKeys,
         readsBackAs(FeedbackExport::makePayload({bare()}, true, {}).items[0])},
        {"complete item", full.items[0], allItemKeys, readsBackAs(full.items[0])},
        {"payload with pack", full, {"formatVersion", "items", "knowledgePackVersion"}, readsBackAs(full)},
        {"payload without pack", empty, {"formatVersion", "items"}, readsBackAs(empty)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Whole sets are compared, so an extra key fails just as a missing one does.
        EXPECT_EQ(keysOf(c.written), c.keys);
        EXPECT_TRUE(c.readsBack(c.written));
    }

    const Json written = complete();
    EXPECT_EQ(written["id"], "6BA7B810-9DAD-11D1-80B4-00C04FD430C8");
    EXPECT_EQ(written["knowledgeEntryID"], "00000000-0000-4000-8000-0000000000AB");
    EXPECT_EQ(written["createdAt"], 733000000.25);
    EXPECT_EQ(written["category"], "caches");
    // The safety level is stored as a number, while category and verdict are stored by name.
    EXPECT_EQ(written["safetyLevel"], 1);
    EXPECT_EQ(written["verdict"], "inaccurate");
}

TEST(ClassificationFeedback, ReadingIsStrict) {
    const Json valid = complete();
    // With both optional fields null, the complete record must read as the bare one; the unknown
    // key changes nothing.
    auto withNulls = valid;
    withNulls["note"] = nullptr;
    withNulls["knowledgeEntryID"] = nullptr;
    withNulls["somethingNew"] = "ignored";
    EXPECT_EQ(json::decode<ClassificationFeedback>(withNulls), bare());

    // Each of the eight required keys has a nullptr row. The two optional ones appear only with
    // values of the wrong type, since null is valid for them. The other rows try wrong letter
    // case, an unknown verdict, a level given by name, the level 6 and a date as text.
    const JsonFault faults[] = {
        {"id", nullptr},
        {"createdAt", nullptr},
        {"genericPattern", nullptr},
        {"ruleIdentifier", nullptr},
        {"category", nullptr},
        {"safetyLevel", nullptr},
        {"verdict", nullptr},
        {"appVersion", nullptr},
        {"verdict", "Accurate"},
        {"verdict", "wrong"},
        {"category", "Caches"},
        {"safetyLevel", "lowRisk"},
        {"safetyLevel", 6},
        {"createdAt", "2024-03-01T00:00:00Z"},
        {"knowledgeEntryID", "entry"},
        {"note", 3},
        {"appVersion", 1.4},
    };
    expectFaultsRefused<ClassificationFeedback>(valid, faults);
}

TEST(ClassificationFeedback, ExportRecordsAreStrictToo) {
    // The item is converted to JSON within this statement, before the temporary payload that owns
    // it is destroyed.
    const Json item = FeedbackExport::makePayload({complete()}, true, {}).items[0];
    // "knowledgeEntryID" is not in this list because an item may lack it, as the bare item above
    // does.
    for (const char* key :
         {"genericPattern", "ruleIdentifier", "category", "safetyLevel", "verdict", "month", "appVersion"}) {
        auto broken = item;
        broken.erase(key);
        EXPECT_THROW(json::decode<FeedbackExport::Item>(broken), DecodingError) << key;
    }
    const Json payload = FeedbackExport::makePayload({complete()}, true, 3);
    // The pack version is likewise left out here: a payload without it reads back above.
    for (const char* key : {"formatVersion", "items"}) {
        auto broken = payload;
        broken.erase(key);
        EXPECT_THROW(json::decode<FeedbackExport::Payload>(broken), DecodingError) << key;
    }
    auto wrongItems = payload;
    wrongItems["items"] = Json::object();
    EXPECT_THROW(json::decode<FeedbackExport::Payload>(wrongItems), DecodingError);
    auto badVerdict = payload;
    // One unreadable item makes the whole payload fail; it is not skipped.
    badVerdict["items"][0]["verdict"] = "maybe";
    EXPECT_THROW(json::decode<FeedbackExport::Payload>(badVerdict), DecodingError);
}

TEST(FeedbackVerdict, HasTitlesSymbolsAndExactNames) {
    EXPECT_EQ(feedbackVerdictTable.allCases()[0], FeedbackVerdict::accurate);
    EXPECT_EQ(title(FeedbackVerdict::accurate), "This explanation looks right");
    EXPECT_EQ(title(FeedbackVerdict::inaccurate), "This explanation is wrong");
    EXPECT_EQ(symbolName(FeedbackVerdict::accurate), "hand.thumbsup");
    EXPECT_EQ(symbolName(FeedbackVerdict::inaccurate), "hand.thumbsdown");
    // Reading a raw value heeds letter case, in line with the "Accurate" row refused above.
    EXPECT_EQ(feedbackVerdictFromRawValue("inaccurate"), FeedbackVerdict::inaccurate);
    EXPECT_EQ(feedbackVerdictFromRawValue("Inaccurate"), std::nullopt);
}

} // namespace
} // namespace sorvik
