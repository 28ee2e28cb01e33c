/*
 * Converts between path text and file URLs. Encoding works byte by byte; decoding lets uriparser
 * check the whole text, then cuts the path out of that text and undoes the escapes. The order in
 * decode matters: host, query and fragment are removed while the text is still escaped, so an
 * encoded "?" stays part of the path.
 */
#include "SorvikCore/FileURL.hpp"

#include "SorvikCore/HexDigit.hpp"
#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/Text.hpp"

#include <uriparser/Uri.h>

namespace sorvik::FileURL {

namespace {

// The characters "%", "?" and "#" must stay out of this set, because decode would take them for an
// escape, a query or a fragment.
bool keptVerbatim(unsigned char byte) {
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9'))
        return true;
    return std::string_view("-._~/!$&'()*+,;=:@").find(static_cast<char>(byte)) != std::string_view::npos;
}

// Refuses a broken escape and an encoded NUL, which no path can hold.
std::optional<std::string> percentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // Both digits must be there: "a%4" has size 3 and its "%" at index 1, and 1 + 2 >= 3
        // refuses it.
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = hexDigitValue(text[i + 1]);
        const int low = hexDigitValue(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // For "%41" this is 4 * 16 + 1 = 65, the letter A.
        const char byte = static_cast<char>(high * 16 + low);
        if (byte == '\0')
            return std::nullopt;
        out.push_back(byte);
        i += 2;
    }
    return out;
}

// Owns the members uriparser allocates for one parsed text. The ranges inside point into that
// text, so it must outlive this object. Copying is deleted because two copies would free the same
// members.
struct ParsedURI {
    UriUriA uri{};
    bool valid = false;
    explicit ParsedURI(std::string_view text) {
        const char* error = nullptr;
        valid = uriParseSingleUriExA(&uri, text.data(), text.data() + text.size(), &error) == URI_SUCCESS;
    }
    ~ParsedURI() {
        if (valid)
            uriFreeUriMembersA(&uri);
    }
    ParsedURI(const ParsedURI&) = delete;
    ParsedURI& operator=(const ParsedURI&) = delete;
};

std::string_view range(const UriTextRangeA& text) {
    if (!text.first)
        return {};
    return {text.first, static_cast<std::size_t>(text.afterLast - text.first)};
}

} // namespace

std::string encode(std::string_view path) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out = "file://";
    out.reserve(out.size() + path.size());
    for (const char c : path) {
        // The unsigned value keeps the table index in range for bytes from 0x80 up: 0xC3 becomes
        // "%C3".
        const auto byte = static_cast<unsigned char>(c);
        if (keptVerbatim(byte)) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(digits[byte >> 4]);
            out.push_back(digits[byte & 0x0F]);
        }
    }
    return out;
}

std::optional<std::string> decode(std::string_view text) {
    const ParsedURI parsed(text);
    if (!parsed.valid || !text::equalsIgnoringCase(range(parsed.uri.scheme), "file"))
        return std::nullopt;
    const auto& uri = parsed.uri;
    if (uri.userInfo.first || uri.portText.first)
        return std::nullopt;

    std::string_view rest = text.substr(std::string_view("file:").size());
    if (uri.hostText.first) {
        const auto host = range(uri.hostText);
        if (!host.empty() && !text::equalsIgnoringCase(host, "localhost"))
            return std::nullopt;
        // The 2 covers the "//" before the host: from "//localhost/a%20b" 2 + 9 characters go and
        // "/a%20b" is left.
        rest.remove_prefix(2 + host.size());
    }
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (!rest.starts_with('/'))
        return std::nullopt;
    return percentDecoded(rest);
}

std::string requiredPath(const Json& object, std::string_view key) {
    auto path = decode(json::required<std::string>(object, key));
    if (!path)
        throw DecodingError("key \"" + std::string(key) + "\": not a file URL");
    return std::move(*path);
}

std::string filePath(std::string_view path) {
    // "/a//" becomes "/a" and "///" becomes "/"; the size check spares the last slash, and an
    // empty path stays empty.
    while (path.size() > 1 && path.ends_with('/'))
        path.remove_suffix(1);
    return std::string(path);
}

std::string lastPathComponent(std::string_view path) {
    return std::string(PathUtilities::lastComponent(path));
}

} // namespace sorvik::FileURL
