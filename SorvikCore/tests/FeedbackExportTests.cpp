#include "SorvikCore/FeedbackExport.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <unicode/timezone.h>

namespace sorvik {
namespace {

// Runs a test under another default time zone, so that only GMT can give the expected months.
class ForeignTimeZone {
public:
    explicit ForeignTimeZone(const char* zone) : saved_(icu::TimeZone::createDefault()) {
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(zone));
    }
    ~ForeignTimeZone() { icu::TimeZone::adoptDefault(saved_.release()); }

private:
    std::unique_ptr<icu::TimeZone> saved_;
};

constexpr double april2024 = 1711929600; // 2024-04-01 00:00:00 UTC

ClassificationFeedback verdict(double unixSeconds) {
    return ClassificationFeedback{.id = *Uuid::parse("11111111-2222-4333-8444-555555555555"),
                                  .createdAt = Date::fromUnixSeconds(unixSeconds),
                                  .genericPattern = "~/Library/Caches/com.example/*",
                                  .ruleIdentifier = "caches.user",
                                  .knowledgeEntryID = Uuid::parse("AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE"),
                                  .category = FileCategory::caches,
                                  .safetyLevel = SafetyLevel::safe,
                                  .verdict = FeedbackVerdict::accurate,
                                  .note = "private remark",
                                  .appVersion = "2.0"};
}

TEST(FeedbackExport, WritesTheExactDocument) {
    auto second = verdict(april2024 + 90 * 60);
    second.knowledgeEntryID.reset();
    second.verdict = FeedbackVerdict::inaccurate;
    second.safetyLevel = SafetyLevel::protected_;
    const std::string expected = R"({
  "formatVersion": 1,
  "items": [
    {
      "appVersion": "2.0",
      "category": "caches",
      "genericPattern": "~/Library/Caches/com.example/*",
      "knowledgeEntryID": "AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE",
      "month": "2024-03",
      "ruleIdentifier": "caches.user",
      "safetyLevel": 0,
      "verdict": "accurate"
    },
    {
      "appVersion": "2.0",
      "category": "caches",
      "genericPattern": "~/Library/Caches/com.example/*",
      "month": "2024-04",
      "ruleIdentifier": "caches.user",
      "safetyLevel": 5,
      "verdict": "inaccurate"
    }
  ],
  "knowledgePackVersion": 12
})";
    EXPECT_EQ(FeedbackExport::jsonData({verdict(april2024 - 30 * 60), second}, true, 12), expected);
}

TEST(FeedbackExport, LeavesOutIdentityNotesAndExactTimes) {
    const auto document = FeedbackExport::jsonData({verdict(april2024)}, true, std::nullopt);
    EXPECT_NE(document.find("AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE"), std::string::npos);
    for (const char* hidden : {"11111111-2222-4333-8444-555555555555", "private remark", "createdAt",
                               "\"id\"", "note", "knowledgePackVersion"})
        EXPECT_EQ(document.find(hidden), std::string::npos) << hidden;
}

TEST(FeedbackExport, WritesTextsThatAreNotUtf8Replaced) {
    auto odd = verdict(april2024);
    odd.genericPattern = "~/Library/Caches/caf\xE9/*";
    odd.appVersion = "2.0\xFF";
    const auto document = FeedbackExport::jsonData({odd}, true, std::nullopt);
    EXPECT_NE(document.find("\"~/Library/Caches/caf\xEF\xBF\xBD/*\""), std::string::npos) << document;
    EXPECT_NE(document.find("\"2.0\xEF\xBF\xBD\""), std::string::npos) << document;
}

TEST(FeedbackExport, TakesTheMonthInGmt) {
    const struct {
        const char* zone;
        double unixSeconds;
        const char* month;
    } cases[] = {
        // 01:30 on 1 April, two hours east of GMT, is still March in GMT.
        {"Etc/GMT-2", april2024 - 30 * 60, "2024-03"},
        // 23:30 on 31 March, two hours west of GMT, is already April in GMT.
        {"Etc/GMT+2", april2024 + 90 * 60, "2024-04"},
        {"Pacific/Kiritimati", april2024, "2024-04"},
        {"Etc/GMT+12", april2024 - 1, "2024-03"},
        {"UTC", 0, "1970-01"},
    };
    for (const auto& c : cases) {
        const ForeignTimeZone zone(c.zone);
        const auto payload = FeedbackExport::makePayload({verdict(c.unixSeconds)}, true, std::nullopt);
        EXPECT_EQ(payload.items.at(0).month, c.month) << c.zone;
    }
}

TEST(FeedbackExport, KeepsOrderAndDuplicates) {
    auto first = verdict(april2024);
    first.genericPattern = "b";
    auto second = verdict(april2024);
    second.genericPattern = "a";
    const auto payload = FeedbackExport::makePayload({first, second, first}, true, 1);
    ASSERT_EQ(payload.items.size(), 3U);
    EXPECT_EQ(payload.items[0].genericPattern, "b");
    EXPECT_EQ(payload.items[1].genericPattern, "a");
    EXPECT_EQ(payload.items[2], payload.items[0]);
    EXPECT_EQ(payload.formatVersion, 1);
    EXPECT_EQ(payload.knowledgePackVersion, 1);
}

TEST(FeedbackExport, ExportsAnEmptyList) {
    EXPECT_EQ(FeedbackExport::jsonData({}, true, 4), "{\n  \"formatVersion\": 1,\n  \"items\": [],\n"
                                                     "  \"knowledgePackVersion\": 4\n}");
    EXPECT_EQ(FeedbackExport::jsonData({}, true, std::nullopt),
              "{\n  \"formatVersion\": 1,\n  \"items\": []\n}");
}

TEST(FeedbackExport, RefusesWithoutTheUsersOptIn) {
    for (const auto& feedback : {std::vector<ClassificationFeedback>{}, std::vector{verdict(april2024)}}) {
        try {
            FeedbackExport::jsonData(feedback, false, 1);
            ADD_FAILURE() << "exported without opt-in";
        } catch (const FeedbackExportError& error) {
            EXPECT_EQ(error.which(), FeedbackExportError::Case::sharingNotEnabled);
            EXPECT_EQ(error.message(),
                      "Turn on \xE2\x80\x9CShare feedback with the developer\xE2\x80\x9D in "
                      "Settings \xE2\x80\xBA Privacy first. Until then, feedback stays on this computer.");
        }
        EXPECT_THROW(FeedbackExport::makePayload(feedback, false, std::nullopt), FeedbackExportError);
    }
}

TEST(FeedbackExport, SurvivesDatesFarOutOfRange) {
    for (const double seconds : {1e300, -1e300, 1e18})
        EXPECT_NO_THROW(FeedbackExport::makePayload({verdict(seconds)}, true, std::nullopt));
}

} // namespace
} // namespace sorvik
