// Signing and verifying knowledge pack envelopes with Ed25519 over a domain prefix followed by the
// payload, so that a signature made for another kind of document never verifies as a pack.
#pragma once

#include "SorvikKnowledge/Ed25519PrivateKey.hpp"
#include "SorvikKnowledge/KnowledgePackEnvelope.hpp"
#include "SorvikKnowledge/KnowledgeTrustPolicy.hpp"

#include <string>
#include <string_view>

namespace sorvik::KnowledgePackSignature {

// 29 ASCII bytes: three words, a version tag and a line feed.
std::string_view domainPrefix();

// The domain prefix immediately followed by the payload.
std::string signedMessage(std::string_view payload);

// The payload of an acceptable envelope. Checks in order, the first failure deciding:
// format (`unsupportedFormat`), algorithm (`malformed`), payload size (`tooLarge`), a policy
// without keys (`noTrustedKeys`), an unknown key identifier or a key OpenSSL refuses
// (`untrustedKey`), the signature (`invalidSignature`). Nothing in the payload is parsed.
std::string verify(const KnowledgePackEnvelope& envelope, const KnowledgeTrustPolicy& trust);

// An envelope of format 1 and algorithm "ed25519" carrying the payload unchanged and its
// signature. Throws std::runtime_error when OpenSSL cannot sign.
KnowledgePackEnvelope sign(std::string_view payload, const Ed25519PrivateKey& key, std::string keyIdentifier);

// "<identifier>:<standard base64 of the raw public key>", the form in which keys are configured.
std::string trustedKeyEntry(const Ed25519PrivateKey& key, std::string_view keyIdentifier);

} // namespace sorvik::KnowledgePackSignature
