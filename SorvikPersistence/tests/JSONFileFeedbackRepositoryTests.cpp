/*
 * Exercises a feedback store that keeps its list in one JSON file: what reading yields, how
 * recording and removing change the file, and what is left after damage, a failed write or a
 * crash. A repository keeps its list in memory once it has read the file, so tests that ask about
 * the disk build another repository on the same path or compare raw bytes. The helpers make
 * records with fresh ids and reduce lists to pattern and rule, so order can be compared without
 * those ids.
 */
#include "CrashingWrite.hpp"
#include "SorvikPersistence/JSONFileFeedbackRepository.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

// A file that cannot be opened gives an empty string, not an error. Binary mode keeps the bytes as
// they are, so two results can be compared for an untouched file.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// 2025-01-31T08:00:00Z
const Date januaryMorning = Date::fromUnixSeconds(1738310400);

// Each call draws a new random id, so a record that is later compared or removed by id has to be
// kept in a variable.
ClassificationFeedback verdict(std::string pattern, std::string rule, Date when = januaryMorning) {
    return ClassificationFeedback{
        .id = Uuid::random(),
        .createdAt = when,
        .genericPattern = std::move(pattern),
        .ruleIdentifier = std::move(rule),
        .category = FileCategory::caches,
        .safetyLevel = SafetyLevel::safe,
        .verdict = FeedbackVerdict::inaccurate,
        .appVersion = "1.0",
    };
}

// Pattern and rule together are what decides whether a new verdict replaces an old one, so both go
// into the string.
std::vector<std::string> patternsOf(const std::vector<ClassificationFeedback>& list) {
    std::vector<std::string> patterns;
    for (const auto& feedback : list)
        patterns.push_back(feedback.genericPattern + "|" + feedback.ruleIdentifier);
    return patterns;
}

struct FeedbackFileTest : testing::Test {
    FixtureBuilder fixture{"FeedbackFile"};
    // Initialised from the fixture, so it must stay declared after it.
    std::string file = fixture.path("data/Sorvik/feedback.json");
};

TEST_F(FeedbackFileTest, NoFileReadsAsEmptyAndCreatesNothing) {
    JSONFileFeedbackRepository repository(file);
    EXPECT_TRUE(repository.allFeedback().empty());
    // The outermost folder is checked, as reading must not even prepare the place for a file.
    EXPECT_FALSE(std::filesystem::exists(fixture.path("data")));
}

TEST_F(FeedbackFileTest, DefaultFileIsInTheDataFolder) {
    EXPECT_TRUE(JSONFileFeedbackRepository::defaultFileURL().ends_with("/Sorvik/feedback.json"));
}

TEST_F(FeedbackFileTest, ReplacingAVerdictMovesItToTheEndAndOtherRulesStay) {
    JSONFileFeedbackRepository repository(file);
    repository.recordFeedback(verdict("~/Library/Caches/*", "cache.user"));
    repository.recordFeedback(verdict("~/Library/Logs/*", "cache.user"));
    repository.recordFeedback(verdict("~/Library/Caches/*", "cache.other"));
    // Only this verdict matches an earlier one in both pattern and rule. The second shares just
    // the rule with the first, the third just the pattern, so both stay.
    repository.recordFeedback(verdict("~/Library/Caches/*", "cache.user"));
    const std::vector<std::string> expected{"~/Library/Logs/*|cache.user", "~/Library/Caches/*|cache.other",
                                            "~/Library/Caches/*|cache.user"};
    EXPECT_EQ(patternsOf(repository.allFeedback()), expected);
    EXPECT_EQ(patternsOf(JSONFileFeedbackRepository(file).allFeedback()), expected) << "as the file holds it";
}

TEST_F(FeedbackFileTest, RecordsComeBackEqualWithTheirDatesToTheSecond) {
    auto feedback = verdict("~/.cache/*", "cache.user", januaryMorning.adding(0.75));
    // The helper leaves the entry id and the note unset; they are filled here so that the round
    // trip covers them too.
    feedback.knowledgeEntryID = Uuid::random();
    feedback.note = "keeps my downloads";
    JSONFileFeedbackRepository(file).recordFeedback(feedback);
    const auto stored = JSONFileFeedbackRepository(file).allFeedback();
    ASSERT_EQ(stored.size(), 1u);
    // The file drops the 0.75 seconds, so the expected date is cut before the whole records are
    // compared.
    feedback.createdAt = januaryMorning;
    EXPECT_EQ(stored.front(), feedback);
}

TEST_F(FeedbackFileTest, FileIsPrettyWithSortedKeysPlainSlashesAndWholeSecondDates) {
    JSONFileFeedbackRepository(file).recordFeedback(
        verdict("~/Library/Caches/*", "cache.user", januaryMorning.adding(0.5)));
    const auto text = contents(file);
    EXPECT_NE(text.find("\"createdAt\": \"2025-01-31T08:00:00Z\""), std::string::npos) << text;
    // JSON also allows a slash to be written with a backslash before it, which this search would
    // not find.
    EXPECT_NE(text.find("\"~/Library/Caches/*\""), std::string::npos) << text;
    EXPECT_NE(text.find('\n'), std::string::npos);
    const auto parsed = Json::parse(text);
    ASSERT_TRUE(parsed.is_array());
    std::vector<std::string> order;
    // Keys of a record in the array are indented by four spaces. The searched text is six
    // characters long, so at + 6 is the first letter of the key and the next quote ends it. The
    // raw text is scanned because the order of keys carries no meaning in JSON and parsing need
    // not keep it.
    for (auto at = text.find("\n    \""); at != std::string::npos; at = text.find("\n    \"", at + 1))
        order.push_back(text.substr(at + 6, text.find('"', at + 6) - at - 6));
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << text;
}

TEST_F(FeedbackFileTest, FileHoldsAtMostFiveHundredRecordsDroppingTheOldest) {
    // A full file written in one go: five hundred rewrites would only slow the test.
    Json full = Json::array();
    for (int index = 0; index < 500; ++index) {
        Json record = verdict("pattern-" + std::to_string(index), "rule");
        // The date is set as text, the form in which the file holds it.
        record["createdAt"] = "2025-01-31T08:00:00Z";
        full.push_back(record);
    }
    fixture.file("data/Sorvik/feedback.json", full.dump());
    // Replaces the folder's mode with access for the owner alone, as the fixture and not the
    // repository created it.
    std::filesystem::permissions(fixture.path("data/Sorvik"), std::filesystem::perms::owner_all);

    JSONFileFeedbackRepository repository(file);
    EXPECT_EQ(repository.allFeedback().size(), 500u);
    // The file holds pattern-0 to pattern-499, so this one would be number 501: pattern-0 goes,
    // and pattern-1 becomes the first.
    repository.recordFeedback(verdict("pattern-500", "rule"));
    const auto list = repository.allFeedback();
    ASSERT_EQ(list.size(), 500u);
    EXPECT_EQ(list.front().genericPattern, "pattern-1");
    EXPECT_EQ(list.back().genericPattern, "pattern-500");
    // The limit must hold in the file too, not just in the list in memory.
    EXPECT_EQ(Json::parse(contents(file)).size(), 500u);
}

// Early and late years and leap days are written as they were read, so a rewrite keeps them all.
TEST_F(FeedbackFileTest, RecordsOfAnyFourDigitYearSurviveARewrite) {
    Json stored = Json::array();
    const char* dates[] = {"0999-01-01T00:00:00Z", "0001-02-03T04:05:06Z", "0004-02-29T12:00:00Z",
                           "9999-12-31T23:59:59Z"};
    for (const auto* date : dates) {
        // The date doubles as the pattern, which keeps the records distinct and names the one that
        // fails.
        Json record = verdict(date, "rule");
        record["createdAt"] = date;
        stored.push_back(record);
    }
    fixture.file("data/Sorvik/feedback.json", stored.dump());
    std::filesystem::permissions(fixture.path("data/Sorvik"), std::filesystem::perms::owner_all);

    const auto before = JSONFileFeedbackRepository(file).allFeedback();
    ASSERT_EQ(before.size(), 4u);
    // This new object has to read the four records from the file before it can write them back
    // with the fifth.
    JSONFileFeedbackRepository(file).recordFeedback(verdict("new", "rule"));
    JSONFileFeedbackRepository reread(file);
    auto after = reread.allFeedback();
    ASSERT_EQ(after.size(), 5u);
    EXPECT_EQ(reread.movedAsideFile(), std::nullopt);
    // The new record stands last, so without it the list must equal the one read before the
    // rewrite.
    after.pop_back();
    EXPECT_EQ(after, before);
    for (const auto* date : dates)
        EXPECT_NE(contents(file).find(std::string("\"createdAt\": \"") + date + "\""), std::string::npos)
            << date;
}

// A date no four-digit year holds is refused before the file is touched.
TEST_F(FeedbackFileTest, ADateThatCannotBeWrittenLeavesTheFileAsItWas) {
    JSONFileFeedbackRepository repository(file);
    repository.recordFeedback(verdict("a", "rule"));
    const auto before = contents(file);
    // One second past 9999-12-31T23:59:59Z, the last one that can be written.
    EXPECT_THROW(repository.recordFeedback(verdict("b", "rule", Date::fromUnixSeconds(253402300800.0))),
                 std::system_error);
    EXPECT_EQ(contents(file), before);
    // Read by a new object, since the one that threw answers from its own memory.
    EXPECT_EQ(patternsOf(JSONFileFeedbackRepository(file).allFeedback()), std::vector<std::string>{"a|rule"});
}

TEST_F(FeedbackFileTest, RemovingByIdRewritesTheRest) {
    JSONFileFeedbackRepository repository(file);
    const auto kept = verdict("a", "rule");
    const auto dropped = verdict("b", "rule");
    repository.recordFeedback(kept);
    repository.recordFeedback(dropped);
    repository.removeFeedback(dropped.id);
    // An id that no record has is no error and removes nothing.
    repository.removeFeedback(Uuid::random());
    // The kept record can be compared whole because its date has no fraction to lose.
    EXPECT_EQ(JSONFileFeedbackRepository(file).allFeedback(), std::vector{kept});
}

TEST_F(FeedbackFileTest, RemovingAllLeavesNoFile) {
    JSONFileFeedbackRepository empty(file);
    // With no file there is nothing to delete, and this must neither throw nor create one.
    empty.removeAllFeedback();
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(empty.allFeedback().empty());

    JSONFileFeedbackRepository repository(file);
    repository.recordFeedback(verdict("a", "rule"));
    repository.removeAllFeedback();
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(repository.allFeedback().empty());
}

TEST_F(FeedbackFileTest, FileIsReadOncePerObject) {
    JSONFileFeedbackRepository repository(file);
    repository.recordFeedback(verdict("a", "rule"));
    // The file is emptied behind the repository's back. It still answers with its one record, so
    // changes made by others go unseen by an object that has already loaded its list.
    fixture.file("data/Sorvik/feedback.json", "[]");
    EXPECT_EQ(repository.allFeedback().size(), 1u);
}

TEST_F(FeedbackFileTest, DamagedFileReadsAsEmptyAndIsMovedAsideByTheNextChange) {
    // A complete record from which the cases below are made, each with a single fault, so that a
    // failure points to that fault.
    const auto valid = Json::parse(R"({"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F",
        "createdAt": "2025-01-31T08:00:00Z", "genericPattern": "a", "ruleIdentifier": "r",
        "category": "caches", "safetyLevel": "safe", "verdict": "accurate", "appVersion": "1"})");
    auto withoutRule = valid;
    withoutRule.erase("ruleIdentifier");
    auto numericDate = valid;
    numericDate["createdAt"] = 760000000;
    auto badDate = valid;
    badDate["createdAt"] = "31.01.2025";
    // The third case puts an intact record beside a broken one: a single bad record makes the
    // whole file count as damaged, and the intact one is not returned either.
    const struct {
        const char* name;
        std::string stored;
    } cases[] = {
        {"not JSON", "[{"},
        {"not an array", valid.dump()},
        {"a record without its rule", Json::array({valid, withoutRule}).dump()},
        {"a date as a number", Json::array({numericDate}).dump()},
        {"a date in another form", Json::array({badDate}).dump()},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Clears the record and the file moved aside by the previous case.
        std::filesystem::remove_all(fixture.path("data"));
        fixture.file("data/Sorvik/feedback.json", test.stored);
        std::filesystem::permissions(fixture.path("data/Sorvik"), std::filesystem::perms::owner_all);
        JSONFileFeedbackRepository repository(file);
        EXPECT_TRUE(repository.allFeedback().empty());
        // Reading alone leaves the damaged file where it is; it is moved only when a change is
        // about to take its place.
        EXPECT_EQ(repository.movedAsideFile(), std::nullopt);

        repository.recordFeedback(verdict("b", "rule"));
        const auto aside = repository.movedAsideFile();
        ASSERT_TRUE(aside.has_value());
        EXPECT_TRUE(aside->starts_with(file + ".bad-"));
        // The moved file keeps its bytes, so whatever it held can still be recovered by hand.
        EXPECT_EQ(contents(*aside), test.stored);
        EXPECT_EQ(JSONFileFeedbackRepository(file).allFeedback().size(), 1u);
    }
}

TEST_F(FeedbackFileTest, RemovingAllMovesADamagedFileAsideRatherThanDeletingIt) {
    fixture.file("data/Sorvik/feedback.json", "[{");
    std::filesystem::permissions(fixture.path("data/Sorvik"), std::filesystem::perms::owner_all);
    JSONFileFeedbackRepository repository(file);
    // No read comes first, so the removal itself has to find the damage before it chooses between
    // moving and deleting.
    repository.removeAllFeedback();
    EXPECT_FALSE(std::filesystem::exists(file));
    ASSERT_TRUE(repository.movedAsideFile().has_value());
    EXPECT_EQ(contents(*repository.movedAsideFile()), "[{");
}

TEST_F(FeedbackFileTest, FailedWriteThrowsAndTheListStaysInMemory) {
    // A plain file stands where the folder is needed, so the folder cannot be created. Unlike
    // missing permissions, this also stops root.
    fixture.file("data", "not a folder");
    JSONFileFeedbackRepository repository(file);
    EXPECT_THROW(repository.recordFeedback(verdict("a", "rule")), std::system_error);
    // The record is kept in memory although the caller got an exception.
    EXPECT_EQ(repository.allFeedback().size(), 1u);
}

TEST_F(FeedbackFileTest, TextThatIsNotUtf8ThrowsAndWritesNothing) {
    JSONFileFeedbackRepository repository(file);
    repository.recordFeedback(verdict("a", "rule"));
    const auto before = contents(file);
    // The byte 0xff occurs nowhere in UTF-8, so the record has no valid JSON text. The failure
    // arrives as the same exception type as a failed write.
    EXPECT_THROW(repository.recordFeedback(verdict("b\xff", "rule")), std::system_error);
    EXPECT_EQ(contents(file), before);
}

TEST_F(FeedbackFileTest, CrashDuringAChangeLeavesTheOldFile) {
    JSONFileFeedbackRepository repository(file);
    repository.recordFeedback(verdict("a", "rule"));
    const auto before = contents(file);
    // The change is cut off during its write. A repository that emptied the file and wrote it anew
    // in place would lose the old record here.
    EXPECT_TRUE(crashesWhileWriting([&] { repository.recordFeedback(verdict("b", "rule")); }));
    EXPECT_EQ(contents(file), before);
    // The old file must also still load as a list, with the first record alone.
    EXPECT_EQ(JSONFileFeedbackRepository(file).allFeedback().size(), 1u);
}

} // namespace
} // namespace sorvik
