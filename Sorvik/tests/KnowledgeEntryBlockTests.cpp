#include "Sorvik/Knowledge/KnowledgeConflictsBlock.hpp"
#include "Sorvik/Knowledge/KnowledgeEntryBlock.hpp"
#include "SorvikTestSupport/KnowledgeFixtures.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

namespace kf = KnowledgeFixtures;

KnowledgeAssessment::Match matchOf(kf::EntrySpec spec, std::vector<KnowledgeRequirement> unmet = {}) {
    KnowledgeAssessment::Match match;
    match.entry = kf::entry(std::move(spec));
    match.unmetRequirements = std::move(unmet);
    return match;
}

TEST(KnowledgeEntryBlock, ShowsOnlyTheConditionGroupsTheEntryHas) {
    struct Case {
        const char* label;
        std::vector<std::string> safer;
        std::vector<std::string> riskier;
        QStringList headings;
    } const cases[] = {
        {"neither", {}, {}, {}},
        {"only riskier", {}, {"It holds offline data"}, {"Riskier when"}},
        {"both", {"The app is closed"}, {"It holds offline data"}, {"Safer when", "Riskier when"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        KnowledgeAssessment assessment;
        const auto match = matchOf({.title = "Pip cache",
                                    .pattern = "~/Library/Caches/pip",
                                    .safetyConditions = c.safer,
                                    .contraindications = c.riskier});
        KnowledgeEntryBlock block(assessment, match);
        EXPECT_EQ(block.objectName(), "knowledgeEntry");
        EXPECT_EQ(block.conditionHeadings(), c.headings);
    }
}

TEST(KnowledgeEntryBlock, EndsAfterTheKindDescriptionWithoutRequirementsOrNotes) {
    KnowledgeAssessment assessment;
    const auto match = matchOf({.title = "Pip cache", .pattern = "~/Library/Caches/pip"});
    KnowledgeEntryBlock block(assessment, match);
    EXPECT_EQ(block.texts(),
              (QStringList{"What this usually is", "Pip cache", "Cache", "~/Library/Caches/pip",
                           "Kept only to make something faster. Apps recreate it when they need it again."}));
}

TEST(KnowledgeEntryBlock, ListsConditionsUnmetRequirementsAndNotesInOrder) {
    KnowledgeAssessment assessment;
    assessment.notes = {"Checked against <b>one</b> version.", "Checked against <b>one</b> version."};
    const auto match =
        matchOf({.title = "Logs",
                 .pattern = "~/Library/Logs/*",
                 .contentKind = KnowledgeContentKind::logs,
                 .safetyConditions = {"Nothing is being debugged", "Nothing is being debugged"},
                 .contraindications = {"A crash is under investigation"}},
                {{KnowledgeRequirement::Kind::unmodifiedForDays, std::nullopt},
                 {KnowledgeRequirement::Kind::noDatabaseFiles, std::nullopt}});
    KnowledgeEntryBlock block(assessment, match);
    const QStringList expected{
        "What this usually is",
        "Logs",
        "Logs",
        "~/Library/Logs/*",
        "Diagnostic records. Useful when something goes wrong, otherwise disposable.",
        "Safer when",
        "• Nothing is being debugged",
        "• Nothing is being debugged",
        "Riskier when",
        "• A crash is under investigation",
        "Something inside changed in the last 0 day(s).",
        "It contains database files, which do not fit this description.",
        "Checked against <b>one</b> version.",
        "Checked against <b>one</b> version.",
    };
    EXPECT_EQ(block.texts(), expected);
}

TEST(KnowledgeConflictsBlock, ShowsEachSummaryWithItsClaims) {
    std::vector<KnowledgeAssessment::Conflict> conflicts{
        {KnowledgeAssessment::Conflict::Kind::betweenEntries,
         "Two entries disagree.",
         {"One calls it a cache.", "One calls it user data."}},
        {KnowledgeAssessment::Conflict::Kind::disputedEntry, "The entry is disputed.", {}},
    };
    KnowledgeConflictsBlock block(conflicts);
    EXPECT_EQ(block.objectName(), "knowledgeConflicts");
    EXPECT_EQ(block.texts(),
              (QStringList{"Sources disagree", "Two entries disagree.", "• One calls it a cache.",
                           "• One calls it user data.", "The entry is disputed."}));
}

} // namespace
} // namespace sorvik
