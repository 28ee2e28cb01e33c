// A knowledge pack as a file carries it: the pack's JSON bytes unchanged, the signature algorithm,
// the identifier of the signing key and an Ed25519 signature. Its JSON form is the content of a
// ".svknowledge" file.
#pragma once

#include "SorvikKnowledge/KnowledgeTrustPolicy.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sorvik {

struct KnowledgePackEnvelope {
    // The only envelope format, also the only pack format.
    static constexpr std::int64_t currentFormatVersion = 1;
    // Compared exactly, letter case included.
    static constexpr std::string_view supportedAlgorithm = "ed25519";
    // The largest payload accepted and the largest pack file read (8 MiB); the limit itself passes.
    static constexpr std::size_t maximumPackSize = 8'388'608;

    std::int64_t formatVersion = currentFormatVersion;
    std::string algorithm{supportedAlgorithm};
    std::string keyIdentifier{};
    // The pack's JSON bytes exactly as signed.
    std::string payload{};
    // 64 bytes when made by KnowledgePackSignature::sign.
    std::string signature{};

    // Reads the JSON form: the five keys required, "payload" and "signature" strict base64. Any
    // failure, a bare pack included, is KnowledgePackError `notSigned`.
    static KnowledgePackEnvelope decoded(std::string_view bytes);
    // Pretty-printed JSON, keys sorted, slashes unescaped. Throws KnowledgePackError `malformed`
    // when the texts are not valid UTF-8.
    std::string encoded() const;
    // The payload when the signature verifies under the policy; throws KnowledgePackError.
    std::string verifiedPayload(const KnowledgeTrustPolicy& trust) const;
    // SHA-256 of the payload as 64 lower-case hexadecimal digits.
    std::string payloadDigest() const;

    friend bool operator==(const KnowledgePackEnvelope&, const KnowledgePackEnvelope&) = default;
};

} // namespace sorvik
