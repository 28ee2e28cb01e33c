/*
 * Turns bytes into base64 text and back, three bytes to four digits at a time, through a 24-bit
 * group filled from the high end. The decoder's lookup table is computed from the encoder's
 * alphabet at compile time, so the two cannot disagree.
 */
#include "SorvikCore/Base64.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace sorvik::Base64 {

namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Maps each byte to its digit value, or -1 for anything outside the alphabet, "=" included.
constexpr std::array<std::int8_t, 256> makeValues() {
    std::array<std::int8_t, 256> values{};
    values.fill(-1);
    for (std::size_t i = 0; i < alphabet.size(); ++i)
        values[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
    return values;
}

constexpr auto values = makeValues();

} // namespace

std::string encoded(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 3; ++j)
            group = group << 8 | (j < count ? static_cast<unsigned char>(bytes[i + j]) : 0u);
        // A group of count bytes yields count + 1 digits, the rest being "=": "M" makes the group
        // 0x4D0000, digits 19 and 16, hence "TQ==".
        for (std::size_t j = 0; j < 4; ++j)
            out.push_back(j <= count ? alphabet[group >> (18 - 6 * j) & 0x3F] : '=');
    }
    return out;
}

std::optional<std::string> decoded(std::string_view text) {
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::size_t padding = 0;
    // Stops at two, so a third "=" stays among the digits and is refused by the table.
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=')
        ++padding;
    const auto digits = text.substr(0, text.size() - padding);
    std::string out;
    out.reserve(digits.size() / 4 * 3 + 2);
    std::uint32_t group = 0;
    std::size_t held = 0;
    for (const char c : digits) {
        // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
        const auto value = values[static_cast<unsigned char>(c)];
        if (value < 0)
            return std::nullopt;
        group = group << 6 | static_cast<std::uint32_t>(value);
        if (++held == 4) {
            out.push_back(static_cast<char>(group >> 16 & 0xFF));
            out.push_back(static_cast<char>(group >> 8 & 0xFF));
            out.push_back(static_cast<char>(group & 0xFF));
            group = 0;
            held = 0;
        }
    }
    // The last group holds 2 or 3 digits exactly when 2 or 1 "=" end the text.
    if (held == 2)
        out.push_back(static_cast<char>(group >> 4 & 0xFF));
    else if (held == 3) {
        // Three digits carry 18 bits: two bytes and two low bits that are dropped.
        out.push_back(static_cast<char>(group >> 10 & 0xFF));
        out.push_back(static_cast<char>(group >> 2 & 0xFF));
    }
    return out;
}

} // namespace sorvik::Base64
