/*
 * Hashes a byte string in one OpenSSL call and spells the digest as hexadecimal text; a failed
 * hash throws instead of passing on zeros.
 */
#include "SorvikKnowledge/Sha256.hpp"

#include <openssl/evp.h>
#include <stdexcept>

namespace sorvik::Sha256 {

std::array<std::uint8_t, 32> digest(std::string_view bytes) {
    std::array<std::uint8_t, 32> out{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), out.data(), &length, EVP_sha256(), nullptr) != 1 ||
        length != out.size())
        throw std::runtime_error("SHA-256 is not available");
    return out;
}

std::string hexDigest(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (const auto byte : digest(bytes)) {
        // High half first, so the byte 0x0A becomes "0a" and leading zeros are kept.
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 0x0F]);
    }
    return text;
}

} // namespace sorvik::Sha256
