/*
 * Checks how a knowledge pack is boiled down to a descriptor of its figures, and how that
 * descriptor and its origin travel through JSON. Each descriptor is built from a fixture pack plus
 * an origin given by the caller, then compared field by field or written to Json and read back.
 * Optional values that are absent must stay absent on both paths.
 */
#include "SorvikKnowledge/KnowledgePackDescriptor.hpp"
#include "SorvikTestSupport/KnowledgeFixtures.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

namespace kf = KnowledgeFixtures;

// The three entries have different statuses, and a draft and a deprecated one still count. Only
// "Three" rests on community sources alone, which makes the community count 1.
TEST(KnowledgePackDescriptorTests, FiguresCountEveryEntryAndDistinctSources) {
    const auto shared =
        kf::source("Shared", EvidenceTier::vendorDocumentation, "https://a.example/s", "A", kf::fixedDate);
    // Ten days before the fixed date, and given to the draft entry alone, so the oldest
    // verification has to be looked for across entries of every status used here.
    const auto older = kf::fixedDate.adding(-86'400 * 10);
    const auto pack = kf::pack({kf::entry({.title = "One", .pattern = "~/a", .sources = std::vector{shared}}),
                                kf::entry({.title = "Two",
                                           .pattern = "~/b",
                                           .sources = std::vector{shared},
                                           .lastVerifiedAt = older,
                                           .status = KnowledgeStatus::draft}),
                                kf::entry({.title = "Three",
                                           .pattern = "~/c",
                                           .sources = kf::communitySources(2, "F", "f.example"),
                                           .status = KnowledgeStatus::deprecated})},
                               4, "org.example.p", kf::fixedDate);
    const KnowledgePackDescriptor descriptor(pack, KnowledgePackOrigin::installed);
    EXPECT_EQ(descriptor.identifier, "org.example.p");
    EXPECT_EQ(descriptor.version, 4);
    EXPECT_EQ(descriptor.title, "Test knowledge pack");
    EXPECT_EQ(descriptor.publisher, "Sorvik tests");
    EXPECT_EQ(descriptor.createdAt, kf::fixedDate);
    EXPECT_EQ(descriptor.entryCount, 3);
    // The shared source appears in two entries but counts once; with the two community sources of
    // "Three" that makes 1 + 2 = 3, not 4.
    EXPECT_EQ(descriptor.sourceCount, 3);
    EXPECT_EQ(descriptor.communityEntryCount, 1);
    EXPECT_EQ(descriptor.origin, KnowledgePackOrigin::installed);
    EXPECT_EQ(descriptor.oldestVerification, older);
}

TEST(KnowledgePackDescriptorTests, PackWithoutEntries) {
    const KnowledgePackDescriptor descriptor(kf::pack({}, 1, "p", kf::fixedDate),
                                             KnowledgePackOrigin::bundled);
    EXPECT_EQ(descriptor.entryCount, 0);
    EXPECT_EQ(descriptor.sourceCount, 0);
    EXPECT_EQ(descriptor.communityEntryCount, 0);
    // With no entry there is no verification date to take a minimum of, so the value is absent
    // rather than some default date.
    EXPECT_FALSE(descriptor.oldestVerification);
}

TEST(KnowledgePackDescriptorTests, JsonRoundTripLeavesAbsentValuesOut) {
    const KnowledgePackDescriptor full(
        kf::pack({kf::entry({.title = "One", .pattern = "~/a"})}, 2, "p", kf::fixedDate),
        KnowledgePackOrigin::bundled);
    Json json = full;
    EXPECT_EQ(json["origin"], "bundled");
    EXPECT_EQ(json.get<KnowledgePackDescriptor>(), full);

    // Clears the two optional fields on a copy, leaving the full descriptor as it was.
    auto bare = full;
    bare.publisher.reset();
    bare.oldestVerification.reset();
    json = bare;
    EXPECT_FALSE(json.contains("publisher"));
    EXPECT_FALSE(json.contains("oldestVerification"));
    // Ten fields less the two absent ones leaves eight keys; a new key in the JSON form changes
    // this number.
    EXPECT_EQ(json.size(), 8u);
    EXPECT_EQ(json.get<KnowledgePackDescriptor>(), bare);
}

// Raw values are matched with regard to case. The lookup function answers an unknown text with an
// empty result, while reading the same text from Json throws DecodingError.
TEST(KnowledgePackOriginTests, RawTextsAndTitles) {
    EXPECT_EQ(knowledgePackOriginFromRawValue("installed"), KnowledgePackOrigin::installed);
    EXPECT_FALSE(knowledgePackOriginFromRawValue("Installed"));
    EXPECT_EQ(rawValue(KnowledgePackOrigin::none), "none");
    EXPECT_EQ(title(KnowledgePackOrigin::bundled), "Built into this version of Sorvik");
    EXPECT_EQ(title(KnowledgePackOrigin::installed), "Installed knowledge pack");
    EXPECT_EQ(title(KnowledgePackOrigin::none), "No knowledge pack");
    EXPECT_THROW(Json("Installed").get<KnowledgePackOrigin>(), DecodingError);
}

} // namespace
} // namespace sorvik
