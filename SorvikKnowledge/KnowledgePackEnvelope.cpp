/*
 * Translates the signed wrapper of a pack between JSON and its fields, with payload and signature
 * carried as Base64 text. Decoding checks only the form; whether the signature holds is decided by
 * KnowledgePackSignature, reached through verifiedPayload or directly with the envelope.
 */
#include "SorvikKnowledge/KnowledgePackEnvelope.hpp"

#include "SorvikCore/Base64.hpp"
#include "SorvikCore/Json.hpp"
#include "SorvikKnowledge/KnowledgePackError.hpp"
#include "SorvikKnowledge/KnowledgePackSignature.hpp"
#include "SorvikKnowledge/Sha256.hpp"

namespace sorvik {

namespace {

std::string requiredBytes(const Json& object, std::string_view key) {
    auto bytes = Base64::decoded(json::required<std::string>(object, key));
    if (!bytes)
        throw DecodingError("key \"" + std::string(key) + "\": invalid base64");
    // The result holds raw bytes in a string, which may include zero bytes, so its length has to
    // come from size().
    return std::move(*bytes);
}

} // namespace

KnowledgePackEnvelope KnowledgePackEnvelope::decoded(std::string_view bytes) {
    try {
        const auto json = json::parse(bytes);
        json::requireObject(json, "KnowledgePackEnvelope");
        return KnowledgePackEnvelope{
            .formatVersion = json::required<std::int64_t>(json, "formatVersion"),
            .algorithm = json::required<std::string>(json, "algorithm"),
            .keyIdentifier = json::required<std::string>(json, "keyIdentifier"),
            .payload = requiredBytes(json, "payload"),
            .signature = requiredBytes(json, "signature"),
        };
    } catch (const DecodingError&) {
        // Broken JSON, a missing field and bad Base64 end in the same error, and the detail is
        // dropped: such a file does not count as a signed pack.
        throw KnowledgePackError::notSigned();
    } catch (const nlohmann::json::exception&) {
        throw KnowledgePackError::notSigned();
    }
}

std::string KnowledgePackEnvelope::encoded() const {
    try {
        const Json json{
            {"formatVersion", formatVersion},          {"algorithm", algorithm},
            {"keyIdentifier", keyIdentifier},          {"payload", Base64::encoded(payload)},
            {"signature", Base64::encoded(signature)},
        };
        // Base64 keeps payload and signature printable, but an algorithm or key identifier that is
        // not valid UTF-8 makes dump throw.
        return json.dump(2);
    } catch (const nlohmann::json::exception& error) {
        throw KnowledgePackError::malformed(error.what());
    }
}

std::string KnowledgePackEnvelope::verifiedPayload(const KnowledgeTrustPolicy& trust) const {
    return KnowledgePackSignature::verify(*this, trust);
}

// Hashes the decoded payload bytes, not their Base64 text, and does so without checking the
// signature.
std::string KnowledgePackEnvelope::payloadDigest() const {
    return Sha256::hexDigest(payload);
}

} // namespace sorvik
