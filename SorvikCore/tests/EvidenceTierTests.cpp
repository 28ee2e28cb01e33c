#include "SorvikCore/EvidenceTier.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace sorvik {
namespace {

using enum EvidenceTier;

TEST(EvidenceTier, GradesEachTier) {
    const struct {
        EvidenceTier tier;
        const char* name;
        bool documented, community;
        double weight;
        SafetyLevel floor;
        const char* symbol;
    } cases[] = {
        {officialDocumentation, "officialDocumentation", true, false, 1.0, SafetyLevel::safe,
         "checkmark.seal"},
        {vendorDocumentation, "vendorDocumentation", true, false, 0.95, SafetyLevel::safe, "building.2"},
        {openSourceDocumentation, "openSourceDocumentation", true, false, 0.9, SafetyLevel::safe,
         "chevron.left.forwardslash.chevron.right"},
        {communityConsensus, "communityConsensus", false, true, 0.7, SafetyLevel::reviewRequired, "person.2"},
        {singleCommunityReport, "singleCommunityReport", false, true, 0.5, SafetyLevel::reviewRequired,
         "person"},
        {modelInference, "modelInference", false, false, 0.3, SafetyLevel::reviewRequired, "lightbulb"},
    };
    int expectedRank = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(evidenceTierTable.allCases()[static_cast<std::size_t>(expectedRank - 1)], c.tier);
        EXPECT_EQ(rank(c.tier), expectedRank++);
        EXPECT_EQ(rawValue(c.tier), c.name);
        EXPECT_EQ(evidenceTierFromRawValue(c.name), c.tier);
        EXPECT_EQ(isDocumented(c.tier), c.documented);
        EXPECT_EQ(isCommunity(c.tier), c.community);
        EXPECT_EQ(weight(c.tier), c.weight);
        EXPECT_EQ(safetyFloor(c.tier), c.floor);
        EXPECT_EQ(symbolName(c.tier), c.symbol);
        EXPECT_EQ(json::decode<EvidenceTier>(Json(c.tier)), c.tier);
        EXPECT_EQ(Json(c.tier), Json(c.name));
    }
}

TEST(EvidenceTier, HasEnglishTexts) {
    const struct {
        EvidenceTier tier;
        const char *title, *shortTitle, *summary;
    } cases[] = {
        {officialDocumentation, "Apple or system documentation", "Apple docs", "From Apple's documentation."},
        {vendorDocumentation, "Developer documentation", "Vendor docs",
         "From the app maker's own documentation."},
        {openSourceDocumentation, "Open-source project documentation", "Project docs",
         "From the project's own documentation."},
        {communityConsensus, "Several community reports", "Community",
         "Several independent discussions agree. Not confirmed by official documentation."},
        {singleCommunityReport, "One community report", "Single report",
         "One community discussion only. Not confirmed by official documentation."},
        {modelInference, "Sorvik inference \xE2\x80\x94 no source cited", "Inferred",
         "Sorvik worked this out from its own rules."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(title(c.tier), c.title);
        EXPECT_EQ(shortTitle(c.tier), c.shortTitle);
        EXPECT_EQ(summary(c.tier), c.summary);
    }
}

TEST(EvidenceTier, PicksTheStrongest) {
    EXPECT_EQ(strongest(std::vector<EvidenceTier>{}), std::nullopt);
    EXPECT_EQ(strongest(std::vector{singleCommunityReport, vendorDocumentation, modelInference}),
              vendorDocumentation);
    EXPECT_EQ(strongest(std::vector{modelInference}), modelInference);
    EXPECT_EQ(stronger(communityConsensus, communityConsensus), communityConsensus);
    EXPECT_EQ(stronger(modelInference, openSourceDocumentation), openSourceDocumentation);
    EXPECT_EQ(stronger(openSourceDocumentation, modelInference), openSourceDocumentation);
}

TEST(EvidenceTier, ReadsOnlyExactCaseNames) {
    EXPECT_EQ(evidenceTierFromRawValue("OfficialDocumentation"), std::nullopt);
    for (const auto& bad : {Json("OfficialDocumentation"), Json("official"), Json(0), Json(nullptr)})
        EXPECT_THROW(json::decode<EvidenceTier>(bad), DecodingError) << bad.dump();
}

} // namespace
} // namespace sorvik
