/*
 * Converts bytes to padded Base64 text and back, three bytes to four characters at a time, through
 * a 24-bit group. Both directions share one alphabet, from which the reverse table is built at
 * compile time. Decoding is strict: a bad length, foreign character or misplaced padding yields
 * nullopt, while empty text yields an empty vector.
 */
#include "SorvikPersistence/Base64.hpp"

#include <array>

namespace sorvik::Base64 {

namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> makeValues() {
    std::array<std::int8_t, 256> values{};
    // -1 marks characters outside the alphabet, including '=', so decode rejects them with a
    // single sign test.
    values.fill(-1);
    for (std::size_t index = 0; index < alphabet.size(); ++index)
        values[static_cast<unsigned char>(alphabet[index])] = static_cast<std::int8_t>(index);
    return values;
}

constexpr auto values = makeValues();

} // namespace

std::string encode(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - at);
        std::uint32_t group = std::uint32_t(bytes[at]) << 16;
        if (count > 1)
            group |= std::uint32_t(bytes[at + 1]) << 8;
        if (count > 2)
            group |= bytes[at + 2];
        // A group of count bytes fills count + 1 digits, and the rest become '='. The single byte
        // 0x4D gives digits 19 and 16, so "TQ==".
        for (std::size_t digit = 0; digit < 4; ++digit)
            text += digit <= count ? alphabet[(group >> (18 - 6 * digit)) & 63] : '=';
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> decode(std::string_view text) {
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t at = 0; at < text.size(); at += 4) {
        const bool last = at + 4 == text.size();
        // Padding counts only in the final group; an earlier '=' fails the table lookup.
        const std::size_t padding = last ? (text[at + 3] == '=') + (text[at + 2] == '=') : 0;
        // Rejects endings such as "ab=c", where '=' is followed by a digit.
        if (padding == 1 && text[at + 2] == '=')
            return std::nullopt;
        std::uint32_t group = 0;
        for (std::size_t digit = 0; digit < 4 - padding; ++digit) {
            const auto value = values[static_cast<unsigned char>(text[at + digit])];
            if (value < 0)
                return std::nullopt;
            group |= std::uint32_t(value) << (18 - 6 * digit);
        }
        bytes.push_back(static_cast<std::uint8_t>(group >> 16));
        if (padding < 2)
            bytes.push_back(static_cast<std::uint8_t>(group >> 8));
        if (padding < 1)
            bytes.push_back(static_cast<std::uint8_t>(group));
    }
    return bytes;
}

} // namespace sorvik::Base64
