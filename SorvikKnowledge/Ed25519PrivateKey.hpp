// An Ed25519 (RFC 8032) signing key, for producing knowledge packs; the application itself only
// verifies. Copies share the one immutable OpenSSL key.
#pragma once

#include <memory>
#include <openssl/types.h>
#include <optional>
#include <string>
#include <string_view>

namespace sorvik {

class Ed25519PrivateKey {
public:
    // A new random key. Throws std::runtime_error when OpenSSL cannot make one.
    static Ed25519PrivateKey generate();
    // The key of a 32-byte seed; none for any other length.
    static std::optional<Ed25519PrivateKey> fromRawRepresentation(std::string_view seed);

    // The 32-byte seed.
    std::string rawRepresentation() const;
    // The 32 raw bytes of the public key.
    std::string publicKeyRawRepresentation() const;
    // The 64-byte signature of the message. Throws std::runtime_error when OpenSSL fails.
    std::string signature(std::string_view message) const;

private:
    explicit Ed25519PrivateKey(EVP_PKEY* key);

    std::shared_ptr<EVP_PKEY> key_;
};

} // namespace sorvik
