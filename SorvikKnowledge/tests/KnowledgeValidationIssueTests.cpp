/*
 * Checks the value type that carries one finding of the validator: its identity text, the severity
 * that belongs to each code, its JSON form and its hash. The entry identifier is optional, so the
 * tests cover an issue with one and an issue without.
 */
#include "SorvikKnowledge/KnowledgeValidationIssue.hpp"

#include <gtest/gtest.h>
#include <unordered_set>

namespace sorvik {
namespace {

using Issue = KnowledgeValidationIssue;

const Uuid entryID = *Uuid::parse("BA7816BF-8F01-5FEA-8141-40DE5DAE2223");

// The identity joins code, entry and message with bars and puts a hyphen where there is no entry.
// Severity is not part of it.
TEST(KnowledgeValidationIssueTests, IdentityText) {
    EXPECT_EQ((Issue{Issue::Severity::error, Issue::Code::emptyText, entryID, "m"}).id(),
              "emptyText|BA7816BF-8F01-5FEA-8141-40DE5DAE2223|m");
    EXPECT_EQ((Issue{Issue::Severity::error, Issue::Code::futureDate, std::nullopt, "m"}).id(),
              "futureDate|-|m");
}

TEST(KnowledgeValidationIssueTests, SeverityOfEachCode) {
    std::size_t warnings = 0;
    // Walks the whole table of codes, so a new code that warns changes the count.
    for (const auto code : validationCodeTable.allCases())
        warnings += Issue::severityOf(code) == Issue::Severity::warning;
    EXPECT_EQ(warnings, 4u);
    EXPECT_EQ(Issue::severityOf(Issue::Code::duplicateSourceURL), Issue::Severity::warning);
    EXPECT_EQ(Issue::severityOf(Issue::Code::overlappingContradictoryEntries), Issue::Severity::error);
}

TEST(KnowledgeValidationIssueTests, JsonRoundTripAndRefusals) {
    for (const auto& issue :
         {Issue{Issue::Severity::warning, Issue::Code::staleEntry, entryID, "old"},
          Issue{Issue::Severity::error, Issue::Code::invalidPackMetadata, std::nullopt, "meta"}}) {
        const Json json = issue;
        // An absent entry is left out of the JSON rather than written as null.
        EXPECT_EQ(json.contains("entryID"), issue.entryID.has_value());
        EXPECT_EQ(json["severity"], rawValue(issue.severity));
        EXPECT_EQ(json.get<Issue>(), issue);
    }
    const Json valid = Issue{Issue::Severity::error, Issue::Code::emptyText, entryID, "m"};
    // Each row spoils one field of a valid issue: an unknown severity, a code in the wrong letter
    // case, a message that is a number and an identifier that is no UUID.
    for (const auto& [key, value] : std::vector<std::pair<const char*, Json>>{
             {"severity", "fatal"}, {"code", "EmptyText"}, {"message", 1}, {"entryID", "x"}}) {
        auto broken = valid;
        broken[key] = value;
        EXPECT_THROW(broken.get<Issue>(), DecodingError) << key;
    }
}

// The first and third issues are equal and collapse into one, while the second differs only in
// having no entry.
TEST(KnowledgeValidationIssueTests, HashSeparatesAbsentFromPresentEntries) {
    const std::unordered_set<Issue> issues{
        {Issue::Severity::error, Issue::Code::emptyText, entryID, "m"},
        {Issue::Severity::error, Issue::Code::emptyText, std::nullopt, "m"},
        {Issue::Severity::error, Issue::Code::emptyText, entryID, "m"}};
    EXPECT_EQ(issues.size(), 2u);
}

} // namespace
} // namespace sorvik
