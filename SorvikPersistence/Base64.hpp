// Bytes as base64 text (RFC 4648, standard alphabet, padded), the form of binary values in the
// JSON files of the user defaults.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvik::Base64 {

std::string encode(const std::vector<std::uint8_t>& bytes);
// None for text that is not padded standard base64 (no whitespace, no other characters).
std::optional<std::vector<std::uint8_t>> decode(std::string_view text);

} // namespace sorvik::Base64
