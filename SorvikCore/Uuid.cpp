/*
 * Makes, reads and writes 16-byte identifiers, and hashes them for unordered containers. Both
 * random() and parse() fill a plain byte array first and build the Uuid at the end, so a failure
 * gives no half-made value. The text that string() writes parses back to the same bytes.
 */
#include "SorvikCore/Uuid.hpp"

#include "SorvikCore/HexDigit.hpp"

#include <stdexcept>
#include <sys/random.h>

namespace sorvik {

namespace {

constexpr bool isDash(std::size_t position) {
    return position == 8 || position == 13 || position == 18 || position == 23;
}

} // namespace

Uuid Uuid::random() {
    std::array<std::uint8_t, 16> bytes{};
    std::size_t filled = 0;
    // getrandom may hand over fewer bytes than asked, so the loop goes on from the first unfilled
    // one.
    while (filled < bytes.size()) {
        const auto got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0)
            throw std::runtime_error("no random bytes available");
        filled += static_cast<std::size_t>(got);
    }
    // Byte 6 keeps its low four bits (0xAB becomes 0x4B) and byte 8 its low six (0xFF becomes
    // 0xBF).
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    return Uuid(bytes);
}

std::optional<Uuid> Uuid::parse(std::string_view text) {
    if (text.size() != 36)
        return std::nullopt;
    std::array<std::uint8_t, 16> bytes{};
    std::size_t nibble = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isDash(i)) {
            if (text[i] != '-')
                return std::nullopt;
            continue;
        }
        const int value = hexDigitValue(text[i]);
        if (value < 0)
            return std::nullopt;
        // `nibble` counts digits without the dashes. The even ones are high halves: "6B" sets
        // 0x60, then adds 0x0B.
        bytes[nibble / 2] = static_cast<std::uint8_t>(bytes[nibble / 2] | (nibble % 2 ? value : value << 4));
        ++nibble;
    }
    return Uuid(bytes);
}

std::string Uuid::string() const {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        // These byte indexes put the dashes at text positions 8, 13, 18 and 23, where isDash()
        // expects them.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text.push_back('-');
        text.push_back(digits[bytes_[i] >> 4]);
        text.push_back(digits[bytes_[i] & 0x0F]);
    }
    return text;
}

} // namespace sorvik

std::size_t std::hash<sorvik::Uuid>::operator()(const sorvik::Uuid& id) const noexcept {
    std::size_t h = 0;
    for (const auto byte : id.bytes())
        h = h * 131 + byte;
    return h;
}
