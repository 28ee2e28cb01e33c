/*
 * Checks the JSON form of a knowledge pack and the views computed from its entries. Most tests
 * start from a full sample or from a minimal document with just the required keys, change
 * something, and decode the text again. Decoding has one kind of failure, malformed, which must
 * hold for broken JSON, wrong types, bad dates and extreme nesting alike. The remaining tests
 * cover the order of sources, the choice of active entries and the empty placeholder.
 */
#include "SorvikKnowledge/KnowledgePack.hpp"
#include "SorvikKnowledge/KnowledgePackError.hpp"
#include "SorvikTestSupport/KnowledgeFixtures.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

namespace kf = KnowledgeFixtures;
using ::testing::HasSubstr;

// Sets every optional key of the pack itself, and gives the first entry's only source a
// publication date. Tests below address these values by position, such as
// /entries/0/sources/0/publishedAt, so the order of entries and the date have to stay.
KnowledgePack samplePack() {
    auto documented = kf::source("Caches guide", EvidenceTier::officialDocumentation,
                                 "https://docs.example.com/guide/caches/", "Example", kf::fixedDate);
    documented.publishedAt = Date::fromUnixSeconds(1'700'000'000);
    auto pack = kf::pack(
        {kf::entry(
             {.title = "Pip cache", .pattern = "~/Library/Caches/pip", .sources = std::vector{documented}}),
         kf::entry({.title = "Forum lore",
                    .pattern = "~/Library/Caches/x",
                    .sources = kf::communitySources(2, "Forum", "forum.example.com")})},
        3, "org.example.pack", kf::fixedDate, "1.2");
    pack.summary = "Sample";
    pack.policyURL = "https://example.com/policy/knowledge";
    return pack;
}

// Catches KnowledgePackError alone, so an exception of another type ends the test as a failure.
// After an unexpected success it returns notSigned, which cannot pass for the malformed its
// callers expect.
KnowledgePackError decodeFailure(const std::string& text) {
    try {
        KnowledgePack::decoded(text);
    } catch (const KnowledgePackError& error) {
        return error;
    }
    ADD_FAILURE() << "decoded: " << text;
    return KnowledgePackError::notSigned();
}

// Holds the required keys and nothing else: removing any one of them must make decoding fail, and
// adding a key shows the effect of that key alone.
Json minimalPack() {
    return Json::parse(R"({"formatVersion": 1, "identifier": "org.example.p", "version": 2,
                           "title": "T", "createdAt": "2024-05-01", "entries": []})");
}

TEST(KnowledgePackTests, EncodedPackDecodesEqual) {
    const auto pack = samplePack();
    EXPECT_EQ(KnowledgePack::decoded(pack.encoded()), pack);
}

TEST(KnowledgePackTests, EncodedFormHasSortedKeysTextDatesAndPlainSlashes) {
    const auto text = samplePack().encoded();
    const auto json = Json::parse(text);
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"createdAt", "entries", "formatVersion", "identifier",
                                              "minimumApplicationVersion", "policyURL", "publisher",
                                              "summary", "title", "version"}));
    // Dates are written as UTC text with whole seconds. The publication date set from
    // 1,700,000,000 Unix seconds comes out as 2023-11-14T22:13:20Z.
    EXPECT_EQ(json["createdAt"], "2025-06-15T15:06:40Z");
    EXPECT_EQ(json["entries"][0]["lastVerifiedAt"], "2025-06-15T15:06:40Z");
    EXPECT_EQ(json["entries"][0]["sources"][0]["retrievedAt"], "2025-06-15T15:06:40Z");
    EXPECT_EQ(json["entries"][0]["sources"][0]["publishedAt"], "2023-11-14T22:13:20Z");
    EXPECT_THAT(text, HasSubstr("\"https://example.com/policy/knowledge\""));
    // A line feed and two spaces before a top-level key show that the text is indented by two.
    EXPECT_THAT(text, HasSubstr("\n  \"createdAt\""));
    EXPECT_THAT(text, ::testing::Not(HasSubstr("\\/")));
}

TEST(KnowledgePackTests, AbsentOptionalKeysAreNotWrittenAndNullReadsAsAbsent) {
    auto pack = KnowledgePack::decoded(minimalPack().dump());
    EXPECT_FALSE(pack.summary || pack.publisher || pack.policyURL || pack.minimumApplicationVersion);
    const auto written = Json::parse(pack.encoded());
    for (const char* key : {"summary", "publisher", "policyURL", "minimumApplicationVersion"})
        EXPECT_FALSE(written.contains(key)) << key;

    auto withNulls = minimalPack();
    // An explicit null for an optional key reads the same as a missing key, and the unknown key
    // "extra" is dropped, so the result equals the pack decoded from the minimal document.
    for (const char* key : {"summary", "publisher", "policyURL", "minimumApplicationVersion"})
        withNulls[key] = nullptr;
    withNulls["extra"] = "ignored";
    EXPECT_EQ(KnowledgePack::decoded(withNulls.dump()), pack);
}

TEST(KnowledgePackTests, DatesInEveryAcceptedForm) {
    const struct {
        const char* text;
        // A bare date means midnight UTC. The offset form is converted: 10:20:30.250 at +02:00 is
        // 08:20:30.250 UTC, which is 30,030.25 seconds after the 1,714,521,600 of that midnight.
        double unixSeconds;
    } cases[] = {{"2024-05-01", 1'714'521'600},
                 {"2024-05-01T10:20:30Z", 1'714'558'830},
                 {"2024-05-01T10:20:30.250+02:00", 1'714'551'630.25}};
    for (const auto& c : cases) {
        auto json = minimalPack();
        json["createdAt"] = c.text;
        EXPECT_DOUBLE_EQ(KnowledgePack::decoded(json.dump()).createdAt.unixSeconds(), c.unixSeconds)
            << c.text;
    }
}

TEST(KnowledgePackTests, UnrecognisedDatesAreMalformed) {
    // One text has a space and no seconds, one uses another order and dots, and one has the right
    // shape but a month 13, so the values are checked as well as the form.
    for (const char* text : {"2024-05-01 10:20", "01.05.2024", "2024-13-01"}) {
        auto json = minimalPack();
        json["createdAt"] = text;
        const auto error = decodeFailure(json.dump());
        EXPECT_EQ(error.which(), KnowledgePackError::Case::malformed);
        // The rejected text is quoted in the error, which lets a pack's author find the bad value.
        EXPECT_THAT(error.text(), HasSubstr(std::string("Unrecognized date \u201C") + text + "\u201D"));
        EXPECT_THAT(error.message(), HasSubstr("The knowledge pack is not in a format Sorvik understands: "));
    }
}

// The rules for createdAt hold inside entries and sources too: a plain number is refused even
// where it could be a count of seconds, and so are free text and a date with slashes.
TEST(KnowledgePackTests, DatesInsideEntriesAndSourcesAreTexts) {
    auto json = Json::parse(samplePack().encoded());
    for (const auto& [pointer, value] : std::vector<std::pair<std::string, Json>>{
             {"/entries/0/lastVerifiedAt", 760'000'000.0},
             {"/entries/0/lastVerifiedAt", "last week"},
             {"/entries/0/sources/0/retrievedAt", 760'000'000.0},
             {"/entries/0/sources/0/publishedAt", "2024/05/01"},
         }) {
        auto broken = json;
        // A JSON pointer reaches the nested value; the copy keeps each fault apart from the
        // others.
        broken[Json::json_pointer(pointer)] = value;
        EXPECT_EQ(decodeFailure(broken.dump()).which(), KnowledgePackError::Case::malformed) << pointer;
    }
}

TEST(KnowledgePackTests, MissingOrMistypedKeysAreMalformed) {
    // A null stands for a removed key, as an optional key set to null would be accepted. A version
    // of true must not be read as 1, nor a format version of 1.5 be cut to 1. A policy URL that is
    // present has to be a usable one: empty text and an unclosed bracket in the host are both
    // refused.
    const std::vector<std::pair<const char*, Json>> faults{
        {"formatVersion", nullptr},
        {"formatVersion", "1"},
        {"formatVersion", 1.5},
        {"identifier", nullptr},
        {"identifier", 7},
        {"version", nullptr},
        {"version", true},
        {"title", nullptr},
        {"createdAt", nullptr},
        {"entries", nullptr},
        {"entries", Json::object()},
        {"summary", 3},
        {"publisher", Json::array()},
        {"policyURL", ""},
        {"policyURL", "http://[x"},
        {"minimumApplicationVersion", 2},
    };
    for (const auto& [key, value] : faults) {
        auto broken = minimalPack();
        if (value.is_null())
            broken.erase(key);
        else
            broken[key] = value;
        EXPECT_EQ(decodeFailure(broken.dump()).which(), KnowledgePackError::Case::malformed)
            << key << " " << value;
    }
}

TEST(KnowledgePackTests, DamagedDocumentsAreMalformedNeverAnotherError) {
    // Unclosed brackets 100,000 levels deep. Reading them has to end in an ordinary error and must
    // not exhaust the stack.
    const std::string deep(100'000, '[');
    for (const std::string& text :
         {std::string(), std::string("not json"), std::string("[]"), std::string("null"),
          std::string("{\"formatVersion\": 1"), std::string("{\"a\": \"\xff\"}"),
          std::string("{\"entries\": [{\"id\": 5}]}"), deep}) {
        EXPECT_EQ(decodeFailure(text).which(), KnowledgePackError::Case::malformed) << text.substr(0, 40);
    }
    const std::string nested(200'000, '[');
    auto json = minimalPack();
    json.erase("title");
    // Inserting at index 1 places the nested array directly after the opening brace, as the value
    // of an unknown key. The brackets are balanced, so this is well-formed JSON 200,000 levels
    // deep; the missing title gives decoding a reason to fail even if the unknown key is passed
    // over.
    EXPECT_EQ(
        decodeFailure(json.dump().insert(1, "\"deep\": " + nested + std::string(nested.size(), ']') + ","))
            .which(),
        KnowledgePackError::Case::malformed);
    json = minimalPack();
    json["entries"] = Json::array({Json::object({{"id", "not a uuid"}})});
    EXPECT_EQ(decodeFailure(json.dump()).which(), KnowledgePackError::Case::malformed);
}

// Every value of a full pack replaced by each JSON type in turn: reading either succeeds or fails
// as `malformed`, whatever record the value belongs to.
TEST(KnowledgePackTests, AnyValueOfAnyTypeDecodesOrIsMalformed) {
    const auto valid = Json::parse(samplePack().encoded());
    // Here null is really written as a value, unlike in the tables above, where it removes the
    // key. The number 1e300 fits a double but no 64-bit integer, so it tests conversions that
    // would overflow.
    const Json replacements[] = {nullptr, 0, -1, 1.5, 1e300, "", "x", Json::array(), Json::object(), true};
    // Flattening gives one JSON pointer per leaf. The result is kept in a variable because items()
    // merely refers to it and would dangle on a temporary.
    const auto leaves = valid.flatten();
    std::size_t attempts = 0;
    for (const auto& [pointer, value] : leaves.items()) {
        // Starting at the leaf, each step replaces the parent: /entries/0/title, then /entries/0,
        // then /entries. The loop stops before the root, and containers shared by several leaves
        // are tried again for each.
        auto path = Json::json_pointer(pointer);
        // Containers along the path are replaced as well as the leaf.
        for (; !path.empty(); path = path.parent_pointer()) {
            for (const auto& replacement : replacements) {
                auto broken = valid;
                broken[path] = replacement;
                ++attempts;
                // Success is allowed, since some replacements are valid, such as "x" for a title.
                // An error of another type is not caught and fails the test.
                try {
                    (void)KnowledgePack::decoded(broken.dump());
                } catch (const KnowledgePackError& error) {
                    EXPECT_EQ(error.which(), KnowledgePackError::Case::malformed) << path.to_string();
                }
            }
        }
    }
    // Guards against a sample so small, or a loop so short, that the test would pass without
    // trying much; ten replacements per path mean more than 50 paths are visited.
    EXPECT_GT(attempts, 500u);
}

// Decoding keeps the number without judging it, so a caller that supports certain formats only has
// to compare formatVersion itself.
TEST(KnowledgePackTests, AnyFormatVersionDecodes) {
    auto json = minimalPack();
    json["formatVersion"] = 7;
    EXPECT_EQ(KnowledgePack::decoded(json.dump()).formatVersion, 7);
}

TEST(KnowledgePackTests, EncodingRefusesTextThatIsNotUtf8) {
    auto pack = samplePack();
    // The byte 0xC3 opens a two-byte UTF-8 sequence that never ends. Encoding reports this with
    // the same malformed case as decoding does.
    pack.title = "bad \xC3";
    try {
        (void)pack.encoded();
        FAIL() << "encoded";
    } catch (const KnowledgePackError& error) {
        EXPECT_EQ(error.which(), KnowledgePackError::Case::malformed);
    }
}

// The official source comes first by tier although its publisher "beta" sorts after "alpha". Among
// the vendor sources the publisher is compared without regard to case, so "alpha" and "Alpha" tie
// and the title decides: X notes before Y notes, then "Beta".
TEST(KnowledgePackTests, UniqueSourcesKeepTheFirstOfEachIdSortedByTierPublisherTitle) {
    const auto official = kf::source("B guide", EvidenceTier::officialDocumentation, "https://a.example/b",
                                     "beta", kf::fixedDate);
    const auto vendorB = kf::source("Z notes", EvidenceTier::vendorDocumentation, "https://a.example/z",
                                    "Beta", kf::fixedDate);
    const auto vendorA = kf::source("Y notes", EvidenceTier::vendorDocumentation, "https://a.example/y",
                                    "alpha", kf::fixedDate);
    const auto vendorA2 = kf::source("X notes", EvidenceTier::vendorDocumentation, "https://a.example/x",
                                     "Alpha", kf::fixedDate);
    // Shares its id with the source in entry "One". That one comes first in the pack, so the
    // version titled "Changed" is dropped.
    auto sameIdOtherTitle = official;
    sameIdOtherTitle.title = "Changed";
    const auto pack =
        kf::pack({kf::entry({.title = "One", .pattern = "~/a", .sources = std::vector{vendorB, official}}),
                  kf::entry({.title = "Two",
                             .pattern = "~/b",
                             .sources = std::vector{sameIdOtherTitle, vendorA, vendorA2}})},
                 1, "p", kf::fixedDate);
    EXPECT_EQ(pack.uniqueSources(), (std::vector{official, vendorA2, vendorA, vendorB}));
}

TEST(KnowledgePackTests, ActiveEntriesAreVerifiedAndDisputedInPackOrder) {
    std::vector<KnowledgeEntry> entries;
    // Disputed stands before verified on purpose of the check: the result must keep the pack's
    // order, entries 0 and 2, and not group by status. Draft and deprecated entries are left out.
    for (const auto status : {KnowledgeStatus::disputed, KnowledgeStatus::draft, KnowledgeStatus::verified,
                              KnowledgeStatus::deprecated})
        entries.push_back(
            kf::entry({.title = std::string(rawValue(status)), .pattern = "~/a", .status = status}));
    const auto active = kf::pack(entries, 1, "p", kf::fixedDate).activeEntries();
    EXPECT_EQ(active, (std::vector{entries[0], entries[2]}));
}

TEST(KnowledgePackTests, EmptyPlaceholder) {
    const auto& empty = KnowledgePack::empty();
    // Both calls return a reference to the same object, so callers share one placeholder rather
    // than getting a copy each.
    EXPECT_EQ(&empty, &KnowledgePack::empty());
    EXPECT_EQ(empty.formatVersion, 1);
    EXPECT_FALSE(empty.identifier.empty());
    // Version 0 lies below the versions used by the packs in these tests, and the identifier is
    // not empty even though no real pack is present.
    EXPECT_EQ(empty.version, 0);
    EXPECT_EQ(empty.title, "No knowledge pack");
    EXPECT_EQ(empty.createdAt.unixSeconds(), 0);
    EXPECT_FALSE(empty.summary || empty.publisher || empty.policyURL || empty.minimumApplicationVersion);
    EXPECT_TRUE(empty.entries.empty());
}

} // namespace
} // namespace sorvik
