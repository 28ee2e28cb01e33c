/*
 * Signs payloads and checks envelopes through OpenSSL. Both directions build the signed bytes with
 * signedMessage, so they cannot drift apart. verify goes from the cheap checks of the envelope's
 * fields to the key lookup and then to the signature, and hands out the payload only at the end.
 * The envelope merely names a key; the key bytes come from the trust policy.
 */
#include "SorvikKnowledge/KnowledgePackSignature.hpp"

#include "SorvikCore/Base64.hpp"
#include "SorvikKnowledge/KnowledgePackError.hpp"

#include <memory>
#include <openssl/err.h>
#include <openssl/evp.h>

namespace sorvik::KnowledgePackSignature {

namespace {

// Part of every signed message, so changing a single byte here makes all existing signatures fail.
constexpr std::string_view prefix = "Sorvik Knowledge Envelope v1\n";
static_assert(prefix.size() == 29);

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

// Returns an empty pointer when OpenSSL refuses the bytes, for example when they are not the 32
// bytes of an Ed25519 public key.
Key publicKey(const std::string& raw) {
    Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                        reinterpret_cast<const unsigned char*>(raw.data()), raw.size()),
            EVP_PKEY_free);
    // OpenSSL keeps errors in a queue per thread, and one left behind could be taken for the
    // failure of a later call.
    if (!key)
        ERR_clear_error();
    return key;
}

bool isValidSignature(EVP_PKEY* key, const std::string& signature, const std::string& message) {
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Ed25519 hashes internally, so no digest is named and the message is passed in one call.
    // OpenSSL can report failure as zero or as a negative number, so only a result of exactly 1
    // counts as valid.
    const bool valid =
        context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key) == 1 &&
        EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                         signature.size(), reinterpret_cast<const unsigned char*>(message.data()),
                         message.size()) == 1;
    ERR_clear_error();
    return valid;
}

} // namespace

std::string_view domainPrefix() {
    return prefix;
}

std::string signedMessage(std::string_view payload) {
    std::string message;
    message.reserve(prefix.size() + payload.size());
    message.append(prefix);
    message.append(payload);
    return message;
}

std::string verify(const KnowledgePackEnvelope& envelope, const KnowledgeTrustPolicy& trust) {
    if (envelope.formatVersion != KnowledgePackEnvelope::currentFormatVersion)
        throw KnowledgePackError::unsupportedFormat(envelope.formatVersion);
    if (envelope.algorithm != KnowledgePackEnvelope::supportedAlgorithm)
        throw KnowledgePackError::malformed("unsupported signature algorithm \u201C" + envelope.algorithm +
                                            "\u201D");
    if (envelope.payload.size() > KnowledgePackEnvelope::maximumPackSize)
        throw KnowledgePackError::tooLarge(static_cast<std::int64_t>(envelope.payload.size()));
    if (trust.trustedKeys().empty())
        throw KnowledgePackError::noTrustedKeys();
    const auto found = trust.trustedKeys().find(envelope.keyIdentifier);
    if (found == trust.trustedKeys().end())
        throw KnowledgePackError::untrustedKey(envelope.keyIdentifier);
    // Finding the identifier does not prove that the stored key is usable, hence the second check
    // with the same error.
    const auto key = publicKey(found->second);
    if (!key)
        throw KnowledgePackError::untrustedKey(envelope.keyIdentifier);
    if (!isValidSignature(key.get(), envelope.signature, signedMessage(envelope.payload)))
        throw KnowledgePackError::invalidSignature();
    return envelope.payload;
}

// Does not consult a trust policy or the size limit, so an envelope made here can still be refused
// by verify.
KnowledgePackEnvelope sign(std::string_view payload, const Ed25519PrivateKey& key,
                           std::string keyIdentifier) {
    return KnowledgePackEnvelope{
        .formatVersion = KnowledgePackEnvelope::currentFormatVersion,
        .algorithm = std::string(KnowledgePackEnvelope::supportedAlgorithm),
        .keyIdentifier = std::move(keyIdentifier),
        .payload = std::string(payload),
        .signature = key.signature(signedMessage(payload)),
    };
}

std::string trustedKeyEntry(const Ed25519PrivateKey& key, std::string_view keyIdentifier) {
    return std::string(keyIdentifier) + ":" + Base64::encoded(key.publicKeyRawRepresentation());
}

} // namespace sorvik::KnowledgePackSignature
