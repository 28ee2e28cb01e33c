/*
 * Checks the signed wrapper around a pack: its JSON text form, what counts as damage when reading
 * it, and the digest of its payload. One sample envelope is the base for the tests, which encode
 * it, alter the parsed JSON and decode it again. Whatever is wrong with the text, decoding must
 * report the same error, notSigned; no signature is verified here.
 */
#include "SorvikCore/Json.hpp"
#include "SorvikKnowledge/KnowledgePackEnvelope.hpp"
#include "SorvikKnowledge/KnowledgePackError.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

// The payload ends in 0xff, which is not valid UTF-8, so it can survive the JSON form only as
// Base64. The slash in the key identifier would reveal escaped slashes in the output.
KnowledgePackEnvelope sampleEnvelope() {
    return {.formatVersion = 1,
            .algorithm = "ed25519",
            .keyIdentifier = "key/1",
            .payload = "{\"a\": \"b/c\"}\n\xff",
            .signature = std::string(64, '\x7f')};
}

// Passes only for notSigned. Another KnowledgePackError fails the comparison, and an exception of
// any other type escapes and fails the test.
void expectNotSigned(const std::string& text) {
    try {
        KnowledgePackEnvelope::decoded(text);
        ADD_FAILURE() << "decoded: " << text;
    } catch (const KnowledgePackError& error) {
        EXPECT_EQ(error, KnowledgePackError::notSigned()) << text;
    }
}

TEST(KnowledgePackEnvelopeTests, RoundTripWithSortedKeys) {
    const auto envelope = sampleEnvelope();
    const auto text = envelope.encoded();
    EXPECT_EQ(KnowledgePackEnvelope::decoded(text), envelope);
    const auto positions = {text.find("\"algorithm\""), text.find("\"formatVersion\""),
                            text.find("\"keyIdentifier\""), text.find("\"payload\""),
                            text.find("\"signature\"")};
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    EXPECT_EQ(text.find("\\/"), std::string::npos);
    // The 14 payload bytes become 20 Base64 characters, with one padding sign.
    EXPECT_EQ(Json::parse(text)["payload"], "eyJhIjogImIvYyJ9Cv8=");
}

TEST(KnowledgePackEnvelopeTests, AnyDamageIsNotSigned) {
    const auto valid = Json::parse(sampleEnvelope().encoded());
    // A null in this table means that the key is removed, not that it is set to null. The payload
    // and signature rows cover strict Base64: "e30" lacks its padding, "e 30=" holds a space and
    // "AAAA\n" ends in a line feed.
    const std::vector<std::pair<const char*, Json>> faults{
        {"formatVersion", nullptr},
        {"formatVersion", "1"},
        {"formatVersion", 1.5},
        {"algorithm", nullptr},
        {"algorithm", 1},
        {"keyIdentifier", nullptr},
        {"keyIdentifier", Json::array()},
        {"payload", nullptr},
        {"payload", "e30"},
        {"payload", "e 30="},
        {"payload", 5},
        {"signature", nullptr},
        {"signature", "!!!!"},
        {"signature", "AAAA\n"},
    };
    for (const auto& [key, value] : faults) {
        auto broken = valid;
        if (value.is_null())
            broken.erase(key);
        else
            broken[key] = value;
        expectNotSigned(broken.dump());
    }
    // The long text is a readable but bare pack without an envelope, and it too is reported as
    // notSigned. The last text breaks off a UTF-8 sequence after its lead byte.
    for (const char* text : {"", "[]", "{",
                             "{\"formatVersion\": 1, \"identifier\": \"p\", \"version\": 1, \"title\": "
                             "\"t\", \"createdAt\": \"2024-05-01\", \"entries\": []}",
                             "{\"x\": \"\xc3\"}"})
        expectNotSigned(text);
}

TEST(KnowledgePackEnvelopeTests, UnknownKeysAreIgnored) {
    auto json = Json::parse(sampleEnvelope().encoded());
    json["comment"] = "hello";
    EXPECT_EQ(KnowledgePackEnvelope::decoded(json.dump()), sampleEnvelope());
}

// The digest covers the raw payload bytes, not their Base64 form: the expected values are the
// well-known SHA-256 results for empty input and for "abc".
TEST(KnowledgePackEnvelopeTests, PayloadDigestIsLowerCaseSha256) {
    auto envelope = sampleEnvelope();
    envelope.payload.clear();
    EXPECT_EQ(envelope.payloadDigest(), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    envelope.payload = "abc";
    EXPECT_EQ(envelope.payloadDigest(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

} // namespace
} // namespace sorvik
