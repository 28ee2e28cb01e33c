/*
 * Turns version texts into lists of up to four numbers and uses them to decide whether a version
 * fits a pattern. versionListMatches() tries the patterns in turn until versionMatchesPattern()
 * accepts one. The shape of a pattern selects the test: match-all, minimum, range or prefix.
 * Minimums and ranges go through compare(), which pads the shorter list with zeros, while a prefix
 * is compared number by number without padding.
 */
#include "SorvikCore/VersionRequirement.hpp"

#include "SorvikCore/Text.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace sorvik::VersionRequirement {

namespace {

constexpr std::size_t maximumComponents = 4;

// The digits of a piece wherever they stand ("(19H2)" reads as 192). Any numeric character that is
// not an ASCII digit, or a value beyond 64 bits, makes the piece unreadable.
std::optional<std::int64_t> pieceValue(std::string_view piece) {
    std::string digits;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(piece.data());
    const auto length = static_cast<int32_t>(piece.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        // U8_NEXT gives a negative value for malformed UTF-8; such bytes are skipped just as
        // letters are.
        if (c < 0 || u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) == U_NT_NONE)
            continue;
        if (c < '0' || c > '9')
            return std::nullopt;
        digits.push_back(static_cast<char>(c));
    }
    if (digits.empty())
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

} // namespace

std::vector<std::int64_t> parseComponents(std::string_view version) {
    std::vector<std::int64_t> components;
    std::size_t pieces = 0;
    std::size_t start = 0;
    while (start <= version.size() && pieces < maximumComponents) {
        const auto end = std::min(version.find_first_of(". ", start), version.size());
        const auto piece = version.substr(start, end - start);
        start = end + 1;
        // Neighbouring separators leave an empty piece that takes none of the four places, so
        // "14..2" reads as [14, 2].
        if (piece.empty())
            continue;
        ++pieces;
        if (const auto value = pieceValue(piece))
            components.push_back(*value);
    }
    return components;
}

int compare(const std::vector<std::int64_t>& a, const std::vector<std::int64_t>& b) {
    const auto length = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < length; ++i) {
        const auto left = i < a.size() ? a[i] : 0;
        const auto right = i < b.size() ? b[i] : 0;
        if (left != right)
            return left < right ? -1 : 1;
    }
    return 0;
}

bool versionMatchesPattern(std::string_view version, std::string_view pattern) {
    const auto trimmed = text::trimmedSpaces(pattern);
    // Tested before the version is parsed, so these patterns also accept a version without a
    // readable number.
    if (trimmed.empty() || trimmed == "*")
        return true;
    const auto components = parseComponents(version);
    if (components.empty())
        return false;
    // "14+" takes 14 and 15.1 but not 13.9, which is already lower at the first number.
    if (trimmed.ends_with('+'))
        return compare(components, parseComponents(trimmed.substr(0, trimmed.size() - 1))) >= 0;
    if (const auto dash = trimmed.find('-'); dash != std::string_view::npos && dash > 0) {
        const auto lower = parseComponents(trimmed.substr(0, dash));
        auto upper = parseComponents(trimmed.substr(dash + 1));
        if (lower.empty() || upper.empty())
            return false;
        // The upper bound covers all its sub-versions: 12-14 takes 14.7.1.
        upper.push_back(std::numeric_limits<std::int64_t>::max());
        // With 12-14, [14, 7, 1] is held against [14, max] and passes because 7 is below max,
        // while [15] fails at the first number.
        return compare(components, lower) >= 0 && compare(components, upper) <= 0;
    }
    const auto prefix = parseComponents(trimmed);
    // "14.1" takes 14.1.2 but not 14. The size test has to come first, because std::equal would
    // read past the end of a version with fewer numbers than the prefix.
    return !prefix.empty() && components.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), components.begin());
}

std::optional<bool> versionListMatches(const std::optional<std::string>& version,
                                       const std::vector<std::string>& patterns) {
    if (patterns.empty())
        return true;
    if (!version || version->empty())
        return std::nullopt;
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](const std::string& pattern) { return versionMatchesPattern(*version, pattern); });
}

} // namespace sorvik::VersionRequirement
