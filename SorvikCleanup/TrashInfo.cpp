/*
 * Builds the text of a trash record from a path and a time, encoding the path byte by byte so that
 * a newline in a name becomes "%0A" and cannot start another line.
 */
#include "SorvikCleanup/TrashInfo.hpp"

#include <array>

namespace sorvik::TrashInfo {

namespace {

bool isKept(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~' || c == '/';
}

} // namespace

std::string percentEncoded(std::string_view path) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(path.size());
    for (const char c : path) {
        // Where char is signed, bytes from 0x80 up would be negative and index outside the digits;
        // as unsigned, 0xC3 gives "%C3".
        const auto byte = static_cast<unsigned char>(c);
        if (isKept(byte)) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += digits[byte >> 4];
            encoded += digits[byte & 0xF];
        }
    }
    return encoded;
}

std::string contents(std::string_view path, std::time_t deletedAt) {
    std::tm local{};
    ::localtime_r(&deletedAt, &local);
    std::array<char, 32> date{};
    std::strftime(date.data(), date.size(), "%Y-%m-%dT%H:%M:%S", &local);
    return "[Trash Info]\nPath=" + percentEncoded(path) + "\nDeletionDate=" + date.data() + "\n";
}

} // namespace sorvik::TrashInfo
