/*
 * Checks signing and verifying of envelopes with Ed25519 keys. A payload is signed together with a
 * fixed prefix, put into an envelope with the key's identifier, and verified against a trust
 * policy that maps identifiers to public keys; success returns the payload. Verification runs its
 * checks in a set order, and the tests fix which error wins when several things are wrong at once.
 * They also cover the size limit and the text form of a trusted key.
 */
#include "SorvikKnowledge/KnowledgePackError.hpp"
#include "SorvikKnowledge/KnowledgePackSignature.hpp"
#include "SorvikKnowledge/KnowledgeTrustPolicy.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

using Error = KnowledgePackError;

// The key is declared first because the trust policy and the envelope are both made from it while
// the members are initialised in order.
struct Signed {
    Ed25519PrivateKey key = Ed25519PrivateKey::generate();
    KnowledgeTrustPolicy trust =
        KnowledgeTrustPolicy::withTrustedKeys({{"main", key.publicKeyRawRepresentation()}});
    KnowledgePackEnvelope envelope = KnowledgePackSignature::sign("{\"pack\": true}", key, "main");
};

// The final notSigned is returned only after a wrong success was recorded; no test here expects
// that error, so the caller's comparison fails too.
Error verifyFailure(const KnowledgePackEnvelope& envelope, const KnowledgeTrustPolicy& trust) {
    try {
        KnowledgePackSignature::verify(envelope, trust);
    } catch (const Error& error) {
        return error;
    }
    ADD_FAILURE() << "verified";
    return Error::notSigned();
}

// The signed bytes are this prefix followed directly by the payload. Changing any byte of the
// prefix makes existing signatures fail.
TEST(KnowledgePackSignatureTests, DomainPrefixIsTwentyNineAsciiBytesEndingInLineFeed) {
    const auto prefix = KnowledgePackSignature::domainPrefix();
    EXPECT_EQ(prefix.size(), 29u);
    EXPECT_EQ(prefix.back(), '\n');
    EXPECT_EQ(std::count(prefix.begin(), prefix.end(), ' '), 3);
    EXPECT_EQ(KnowledgePackSignature::signedMessage("xy"), std::string(prefix) + "xy");
}

TEST(KnowledgePackSignatureTests, SignedEnvelopeVerifiesAndReturnsThePayload) {
    const Signed s;
    EXPECT_EQ(s.envelope.formatVersion, 1);
    EXPECT_EQ(s.envelope.algorithm, "ed25519");
    EXPECT_EQ(s.envelope.keyIdentifier, "main");
    EXPECT_EQ(s.envelope.signature.size(), 64u);
    EXPECT_EQ(KnowledgePackSignature::verify(s.envelope, s.trust), "{\"pack\": true}");
    EXPECT_EQ(s.envelope.verifiedPayload(s.trust), "{\"pack\": true}");
    // Writing the envelope to text and reading it back must keep the payload exactly, as a single
    // changed byte would break the signature.
    EXPECT_EQ(KnowledgePackEnvelope::decoded(s.envelope.encoded()).verifiedPayload(s.trust),
              "{\"pack\": true}");
}

// The order is format, algorithm, size, presence of any trusted key, known key identifier,
// signature. The first four cases carry later faults as well, so moving a check changes the
// reported error: withFormat2 also has a wrong algorithm, an oversized payload and no trusted key,
// yet gives unsupportedFormat.
TEST(KnowledgePackSignatureTests, ChecksRunInOrderAndTheFirstFailureDecides) {
    const Signed s;
    const auto other = Ed25519PrivateKey::generate();
    // One byte above the limit of 8,388,608 gives the 8,388,609 expected in the tooLarge error.
    const auto tooLarge = std::string(KnowledgePackEnvelope::maximumPackSize + 1, ' ');
    auto withFormat2 = s.envelope;
    withFormat2.formatVersion = 2;
    withFormat2.algorithm = "Ed25519";
    withFormat2.payload = tooLarge;
    auto withAlgorithm = s.envelope;
    withAlgorithm.algorithm = "Ed25519";
    withAlgorithm.payload = tooLarge;
    auto withSize = s.envelope;
    withSize.payload = tooLarge;
    withSize.keyIdentifier = "nobody";
    auto unknownKey = s.envelope;
    // Differs from the trusted "main" only in case, so identifiers are compared exactly. With an
    // empty policy the same envelope gives noTrustedKeys instead.
    unknownKey.keyIdentifier = "Main";
    const struct {
        KnowledgePackEnvelope envelope;
        KnowledgeTrustPolicy trust;
        Error expected;
    } cases[] = {
        {withFormat2, KnowledgeTrustPolicy::untrusted(), Error::unsupportedFormat(2)},
        {withAlgorithm, KnowledgeTrustPolicy::untrusted(),
         Error::malformed("unsupported signature algorithm \u201CEd25519\u201D")},
        {withSize, KnowledgeTrustPolicy::untrusted(), Error::tooLarge(8'388'609)},
        {unknownKey, KnowledgeTrustPolicy::untrusted(), Error::noTrustedKeys()},
        {unknownKey, s.trust, Error::untrustedKey("Main")},
        {s.envelope, KnowledgeTrustPolicy::withTrustedKeys({{"main", other.publicKeyRawRepresentation()}}),
         Error::invalidSignature()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(verifyFailure(c.envelope, c.trust), c.expected) << c.expected.message();
    EXPECT_EQ(verifyFailure(withFormat2, s.trust).message(),
              "This knowledge pack uses format 2, which needs a newer version of Sorvik.");
}

// The limit is inclusive: a payload of maximumPackSize bytes passes, one byte more is refused by
// the test above.
TEST(KnowledgePackSignatureTests, PayloadOfExactlyTheLimitIsAccepted) {
    const auto key = Ed25519PrivateKey::generate();
    const auto trust = KnowledgeTrustPolicy::withTrustedKeys({{"k", key.publicKeyRawRepresentation()}});
    const std::string payload(KnowledgePackEnvelope::maximumPackSize, 'x');
    EXPECT_EQ(KnowledgePackSignature::verify(KnowledgePackSignature::sign(payload, key, "k"), trust).size(),
              payload.size());
}

TEST(KnowledgePackSignatureTests, AnyChangeBreaksTheSignature) {
    const Signed s;
    auto payloadChanged = s.envelope;
    // Flips the lowest bit of one byte, here turning the "a" of "pack" into a backquote.
    payloadChanged.payload[3] ^= 1;
    auto signatureChanged = s.envelope;
    signatureChanged.signature[10] ^= 1;
    auto signatureShort = s.envelope;
    // A signature of 63 bytes is reported as invalidSignature, not as a malformed envelope.
    signatureShort.signature.pop_back();
    auto withoutPrefix = s.envelope;
    // A genuine signature by the trusted key, but over the bare payload. It must fail, because
    // verification puts the domain prefix before the payload; a signature made for another purpose
    // thus does not count for a pack.
    withoutPrefix.signature = s.key.signature(s.envelope.payload);
    for (const auto* envelope : {&payloadChanged, &signatureChanged, &signatureShort, &withoutPrefix})
        EXPECT_EQ(verifyFailure(*envelope, s.trust), Error::invalidSignature());
}

TEST(KnowledgePackSignatureTests, TrustedKeyEntryIsAcceptedByThePolicy) {
    const Signed s;
    const auto entry = KnowledgePackSignature::trustedKeyEntry(s.key, "main");
    // Five bytes for the four letters of "main" and one more, then 44 for the Base64 form of a
    // 32-byte public key.
    EXPECT_EQ(entry.size(), 5u + 44u);
    EXPECT_EQ(KnowledgeTrustPolicy::fromEntries({entry}), s.trust);
}

// Ed25519 signatures are deterministic, so a key rebuilt from the same 32-byte seed gives
// identical signatures. A seed of 31 bytes yields an empty result instead of a key.
TEST(KnowledgePackSignatureTests, KeyFromItsSeedSignsAlike) {
    const Signed s;
    const auto copy = Ed25519PrivateKey::fromRawRepresentation(s.key.rawRepresentation());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->publicKeyRawRepresentation(), s.key.publicKeyRawRepresentation());
    EXPECT_EQ(copy->signature("m"), s.key.signature("m"));
    EXPECT_FALSE(Ed25519PrivateKey::fromRawRepresentation(std::string(31, 'a')));
}

} // namespace
} // namespace sorvik
