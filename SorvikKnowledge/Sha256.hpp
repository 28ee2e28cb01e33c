// SHA-256 of bytes in memory, through OpenSSL (hardware-accelerated where the processor has it).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace sorvik::Sha256 {

std::array<std::uint8_t, 32> digest(std::string_view bytes);

// The digest as 64 lower-case hexadecimal digits.
std::string hexDigest(std::string_view bytes);

} // namespace sorvik::Sha256
