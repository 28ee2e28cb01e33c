/*
 * Pins down the helpers that build knowledge sources, entries, packs, bases and signed bytes for
 * tests, so that a change in what they produce shows up here. Identifiers are the foundation: a
 * source derives its id from its title, an entry from its title and pattern, and comparisons of
 * whole objects rest on that. Entries go into packs, packs go into bases or bytes, and the bytes
 * are put through the envelope, the loader and the trust policy. Keys are generated anew for each
 * test that needs one, so those tests compare results with each other and not with literal
 * signatures.
 */
#include "SorvikKnowledge/KnowledgeLoader.hpp"
#include "SorvikKnowledge/KnowledgePackEnvelope.hpp"
#include "SorvikKnowledge/KnowledgePackError.hpp"
#include "SorvikKnowledge/KnowledgePackSignature.hpp"
#include "SorvikTestSupport/KnowledgeFixtures.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

namespace kf = KnowledgeFixtures;

TEST(KnowledgeFixturesTests, IdentifiersAreNameBasedAndStable) {
    EXPECT_EQ(kf::identifier("abc").string(), "BA7816BF-8F01-5FEA-8141-40DE5DAE2223");
    EXPECT_EQ(kf::identifier("").string(), "E3B0C442-98FC-5C14-9AFB-F4C8996FB924");
    EXPECT_EQ(kf::identifier("entry:x"), kf::identifier("entry:x"));
    // In the 8-4-4-4-12 text form of a UUID, index 14 is the first digit of the third group (8 + 1
    // + 4 + 1). The UUID standard keeps the version there, and 5 marks a name-based one.
    EXPECT_EQ(kf::identifier("entry:x").string()[14], '5');
    EXPECT_NE(kf::identifier("entry:x"), kf::identifier("entry:y"));
}

TEST(KnowledgeFixturesTests, FixedDate) {
    EXPECT_EQ(kf::fixedDate.unixSeconds(), 1'750'000'000);
}

TEST(KnowledgeFixturesTests, SourceTakesItsIdFromItsTitle) {
    const auto source =
        kf::source("Guide", EvidenceTier::vendorDocumentation, "https://a.example/g", "Maker", kf::fixedDate,
                   "by Maker", "CC BY-SA 4.0", SourceReference::Usage::linkOnly);
    // The expected id depends on the title alone, so sources with equal titles share an id even
    // when their URLs differ.
    EXPECT_EQ(source,
              (SourceReference{kf::identifier("source:Guide"), "Guide", "https://a.example/g", "Maker",
                               EvidenceTier::vendorDocumentation, std::nullopt, kf::fixedDate, "by Maker",
                               "CC BY-SA 4.0", SourceReference::Usage::linkOnly}));
}

TEST(KnowledgeFixturesTests, CommunitySourcesAreNumberedFromOne) {
    const auto three = kf::communitySources(3, "Forum", "forum.example.com");
    ASSERT_EQ(three.size(), 3u);
    for (std::size_t i = 0; i < three.size(); ++i) {
        // Index 0 becomes thread 1. The number is part of the title and so of the id, which keeps
        // the sources of one call distinct.
        const auto number = std::to_string(i + 1);
        EXPECT_EQ(three[i].title, "Community discussion " + number + " on forum.example.com");
        EXPECT_EQ(three[i].url, "https://forum.example.com/thread/" + number);
        EXPECT_EQ(three[i].id, kf::identifier("source:" + three[i].title));
        EXPECT_EQ(three[i].tier, EvidenceTier::singleCommunityReport);
        EXPECT_EQ(three[i].attributionText, "Discussion by community members");
        EXPECT_EQ(three[i].usage, SourceReference::Usage::summarized);
        EXPECT_EQ(three[i].retrievedAt, kf::fixedDate);
    }
    EXPECT_NE(three[0].id, three[1].id);
    // A count of zero still yields one source, so an entry with no sources can't be made this way.
    const auto none = kf::communitySources(0, "Forum", "forum.example.com");
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].url, "https://forum.example.com/thread/1");
}

TEST(KnowledgeFixturesTests, EntryIdentityAndDefaultSource) {
    const auto plain = kf::entry({.title = "Cache", .pattern = "~/c"});
    EXPECT_EQ(plain.id(), kf::identifier("entry:Cache:~/c"));
    // Confidence stays out of the id: the same title and pattern give the same entry, whatever its
    // other values.
    EXPECT_EQ(plain.id(), kf::entry({.title = "Cache", .pattern = "~/c", .confidence = 0.2}).id());
    EXPECT_NE(plain.id(), kf::entry({.title = "Cache", .pattern = "~/d"}).id());
    ASSERT_EQ(plain.sources().size(), 1u);
    const auto& source = plain.sources()[0];
    EXPECT_EQ(source.title, "Documentation for Cache");
    EXPECT_EQ(source.id, kf::identifier("source:Documentation for Cache"));
    EXPECT_EQ(source.tier, EvidenceTier::officialDocumentation);
    EXPECT_EQ(source.publisher, "Example");
    EXPECT_TRUE(source.url.ends_with("/docs") && source.hasSecureLink());
    EXPECT_FALSE(plain.isCommunityOnly());

    EXPECT_TRUE(
        kf::entry({.title = "C", .pattern = "~/c", .sources = kf::communitySources(2, "F", "f.example")})
            .isCommunityOnly());
    // An explicitly empty list is kept as it is. Only leaving the field out brings in the default
    // documentation source checked above.
    EXPECT_TRUE(kf::entry({.title = "C", .pattern = "~/c", .sources = std::vector<SourceReference>{}})
                    .sources()
                    .empty());
    // Confidence is clamped to the range 0 to 1 and not rejected: 1.4 becomes 1.0 and -0.2 becomes
    // 0.0.
    EXPECT_EQ(kf::entry({.title = "C", .pattern = "~/c", .confidence = 1.4}).confidence(), 1.0);
    EXPECT_EQ(kf::entry({.title = "C", .pattern = "~/c", .confidence = -0.2}).confidence(), 0.0);
}

TEST(KnowledgeFixturesTests, PackHasTheFixedTitleAndPublisher) {
    const auto pack = kf::pack({}, 4, "org.example.p", kf::fixedDate, "1.2");
    EXPECT_EQ(pack.formatVersion, 1);
    EXPECT_EQ(pack.title, "Test knowledge pack");
    EXPECT_EQ(pack.publisher, "Sorvik tests");
    EXPECT_EQ(pack.version, 4);
    EXPECT_EQ(pack.minimumApplicationVersion, "1.2");
    EXPECT_TRUE(pack.entries.empty() && !pack.summary && !pack.policyURL);
}

TEST(KnowledgeFixturesTests, BaseLeavesFlaggedEntriesOutOfItsMatches) {
    const auto good = kf::entry({.title = "Good", .pattern = "~/good"});
    // The empty title is what gets this entry flagged. It stays in the pack's list, hence the size
    // of 2 below, but can be found neither by id nor by path.
    const auto flagged = kf::entry({.title = "", .pattern = "~/bad"});
    const auto base = kf::base({good, flagged}, 2, KnowledgePackOrigin::installed, kf::fixedDate);
    EXPECT_EQ(base.pack().identifier, kf::samplePackIdentifier);
    EXPECT_EQ(base.pack().createdAt, kf::fixedDate);
    EXPECT_EQ(base.pack().entries.size(), 2u);
    EXPECT_EQ(base.origin(), KnowledgePackOrigin::installed);
    EXPECT_TRUE(base.entry(good.id()));
    EXPECT_FALSE(base.entry(flagged.id()));
    EXPECT_TRUE(base.matches(std::vector<std::string>{"users", "user", "bad"}, 2, "/Users/user/bad").empty());
}

TEST(KnowledgeFixturesTests, SignedBytesVerifyOnlyUnderTheSigningKeyAndIdentifier) {
    const auto key = Ed25519PrivateKey::generate();
    const auto pack = kf::pack({kf::entry({.title = "Good", .pattern = "~/good"})}, 2, "p", kf::fixedDate);
    const auto bytes = kf::signedPackData(pack, key, "main");
    const auto envelope = KnowledgePackEnvelope::decoded(bytes);
    EXPECT_EQ(envelope.keyIdentifier, "main");
    // The payload has to equal a second encoding of the same pack, so encoding must give identical
    // bytes each time.
    EXPECT_EQ(envelope.payload, pack.encoded());
    EXPECT_EQ(KnowledgePack::decoded(envelope.verifiedPayload(kf::trustPolicy(key, "main"))), pack);

    // The identifier is right and the key is wrong here, so the signature check has to fail. Two
    // lines on it is the other way round: the right key is listed under a name the envelope
    // doesn't carry.
    const auto otherKey = Ed25519PrivateKey::generate();
    EXPECT_THROW(envelope.verifiedPayload(kf::trustPolicy(otherKey, "main")), KnowledgePackError);
    EXPECT_THROW(envelope.verifiedPayload(kf::trustPolicy(key, "other")), KnowledgePackError);
}

TEST(KnowledgeFixturesTests, UnsignedBytesArePackJsonRefusedAsAPackFile) {
    const auto key = Ed25519PrivateKey::generate();
    const auto pack = kf::pack({}, 2, "p", kf::fixedDate);
    const auto bytes = kf::unsignedPackData(pack);
    EXPECT_EQ(KnowledgePack::decoded(bytes), pack);
    // EXPECT_THROW would only check the type of the error. Catching it by hand allows a comparison
    // with notSigned(), and FAIL() covers the case that nothing is thrown.
    try {
        KnowledgeLoader::verifyPackData(bytes, kf::trustPolicy(key, "main"), std::nullopt, kf::fixedDate);
        FAIL() << "verified";
    } catch (const KnowledgePackError& error) {
        EXPECT_EQ(error, KnowledgePackError::notSigned());
    }
}

TEST(KnowledgeFixturesTests, TrustPolicyHoldsExactlyThePublicKey) {
    const auto key = Ed25519PrivateKey::generate();
    EXPECT_EQ(kf::trustPolicy(key, "k").trustedKeys(),
              (std::map<std::string, std::string>{{"k", key.publicKeyRawRepresentation()}}));
    // The policy built directly must equal the one read from the key's entry form, so both ways of
    // configuring a key agree.
    EXPECT_EQ(kf::trustPolicy(key, "k"),
              KnowledgeTrustPolicy::fromEntries({KnowledgePackSignature::trustedKeyEntry(key, "k")}));
}

} // namespace
} // namespace sorvik
