/*
 * Wraps an OpenSSL Ed25519 key that is either generated or built from a seed, then read out or
 * used to sign. Both factories pass a fresh key to the private constructor, which takes over its
 * ownership. OpenSSL failures go through fail() and become exceptions, except for a refused seed,
 * which gives none.
 */
#include "SorvikKnowledge/Ed25519PrivateKey.hpp"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <stdexcept>

namespace sorvik {

namespace {

constexpr std::size_t keyLength = 32;

[[noreturn]] void fail(const char* what) {
    char reason[256] = "";
    // Reports the oldest queued error, then empties the queue so that leftovers are not blamed on
    // a later OpenSSL call in this thread.
    ERR_error_string_n(ERR_get_error(), reason, sizeof reason);
    ERR_clear_error();
    throw std::runtime_error(std::string(what) + ": " + reason);
}

using RawKeyGetter = int (*)(const EVP_PKEY*, unsigned char*, std::size_t*);

// Serves both halves of the key, as each is 32 bytes raw and their getters share a signature.
std::string rawKey(const EVP_PKEY* key, RawKeyGetter get) {
    std::string bytes(keyLength, '\0');
    std::size_t length = bytes.size();
    // `length` goes in as the room available and comes back as the bytes written.
    if (get(key, reinterpret_cast<unsigned char*>(bytes.data()), &length) != 1 || length != keyLength)
        fail("reading an Ed25519 key");
    return bytes;
}

} // namespace

Ed25519PrivateKey::Ed25519PrivateKey(EVP_PKEY* key) : key_(key, EVP_PKEY_free) {}

Ed25519PrivateKey Ed25519PrivateKey::generate() {
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    if (!key)
        fail("making an Ed25519 key");
    return Ed25519PrivateKey(key);
}

std::optional<Ed25519PrivateKey> Ed25519PrivateKey::fromRawRepresentation(std::string_view seed) {
    if (seed.size() != keyLength)
        return std::nullopt;
    EVP_PKEY* key = EVP_PKEY_new_raw_private_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(seed.data()), seed.size());
    if (!key) {
        // A refused seed is reported as none, so its error must not stay in OpenSSL's queue.
        ERR_clear_error();
        return std::nullopt;
    }
    return Ed25519PrivateKey(key);
}

std::string Ed25519PrivateKey::rawRepresentation() const {
    return rawKey(key_.get(), EVP_PKEY_get_raw_private_key);
}

std::string Ed25519PrivateKey::publicKeyRawRepresentation() const {
    return rawKey(key_.get(), EVP_PKEY_get_raw_public_key);
}

std::string Ed25519PrivateKey::signature(std::string_view message) const {
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    std::string signature(64, '\0');
    std::size_t length = signature.size();
    // No digest is named because Ed25519 does its own hashing; it also takes the message in a
    // single call, not in pieces.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key_.get()) != 1 ||
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(message.data()), message.size()) != 1)
        fail("signing with an Ed25519 key");
    signature.resize(length);
    return signature;
}

} // namespace sorvik
