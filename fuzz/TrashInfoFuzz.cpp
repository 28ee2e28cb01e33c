// The ".trashinfo" of any path: three lines, a Path line that decodes back to the path's bytes
// exactly, and a reservation line that finds this path's record and no other's.
#include "SorvikCleanup/TrashInfo.hpp"
#include "fuzz/FuzzTarget.hpp"

#include <algorithm>
#include <charconv>
#include <optional>

namespace {

using namespace sorvik;

// Decodes without calling TrashInfo, so the encoder is checked against separate code. Empty when a
// % lacks its two hex digits; %2F gives the byte 47, a slash.
std::optional<std::string> decoded(std::string_view encoded) {
    std::string path;
    for (std::size_t at = 0; at < encoded.size(); ++at) {
        if (encoded[at] != '%') {
            path += encoded[at];
            continue;
        }
        unsigned byte = 0;
        const auto digits = encoded.substr(at + 1, 2);
        // Near the end substr yields fewer than two characters; from_chars stops at the first
        // character that is no hex digit, so 4g leaves its pointer short of the end.
        if (digits.size() != 2 || std::from_chars(digits.begin(), digits.end(), byte, 16).ptr != digits.end())
            return std::nullopt;
        path += static_cast<char>(byte);
        at += 2;
    }
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto path = fuzz::text(data, size);
    // 2025-01-31: the time only fills the date line.
    const auto contents = TrashInfo::contents(path, 1738310400);
    // A newline of the path left unescaped would make a fourth line.
    fuzz::require(std::count(contents.begin(), contents.end(), '\n') == 3 && contents.ends_with('\n'),
                  "three lines");
    constexpr std::string_view head = "[Trash Info]\nPath=";
    fuzz::require(contents.starts_with(head), "the group, then the path");
    // The search starts past the head, which holds a newline itself.
    const auto encoded =
        std::string_view(contents).substr(head.size(), contents.find('\n', head.size()) - head.size());
    fuzz::require(
        encoded.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.~/%") ==
            std::string_view::npos,
        "the path is written in the characters a URL keeps");
    // A malformed escape decodes to nullopt, which equals no path, so it fails here too.
    fuzz::require(decoded(encoded) == path, "the path decodes back to its bytes");
    const auto line = "\nPath=" + TrashInfo::percentEncoded(path) + "\n";
    fuzz::require(contents.find(line) != std::string::npos, "the reservation line finds its record");
    // The line's closing newline tells the two apart: Path=a alone would also begin Path=ax.
    const auto longer = TrashInfo::contents(std::string(path) + "x", 1738310400);
    fuzz::require(longer.find(line) == std::string::npos, "and not the record of a longer path");
    return 0;
}
