/*
 * Compares, folds, trims and counts UTF-8 text with the help of ICU. The normalising and folding
 * functions keep ASCII and invalid UTF-8 away from ICU: the first needs no conversion, and the
 * second would lose its bytes in one. Other text is converted to ICU's UTF-16 string, transformed
 * there and converted back. Equality, order and search then compare the resulting bytes, so they
 * are only as strict as the form they use.
 */
#include "SorvikCore/Text.hpp"

#include "SorvikCore/HexDigit.hpp"

#include <algorithm>
#include <memory>
#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace sorvik::text {

namespace {

// The length is narrowed to int32_t, so a text has to be shorter than 2 GiB.
icu::UnicodeString unicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// The form is chosen by passing ICU's getter, which lets NFC, NFD and NFKC_Casefold share one
// path.
icu::UnicodeString normalized(const icu::UnicodeString& text,
                              const icu::Normalizer2* (*instance)(UErrorCode&)) {
    UErrorCode status = U_ZERO_ERROR;
    const auto* normalizer = instance(status);
    auto result = normalizer->normalize(text, status);
    return U_SUCCESS(status) ? result : text;
}

std::string asciiLowercased(std::string_view text) {
    std::string out(text);
    // Adding 32 turns 'A' (65) into 'a' (97). Bytes from 0x80 up pass through, so invalid UTF-8
    // keeps them.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return out;
}

} // namespace

bool isAscii(std::string_view text) {
    // Without the cast, a signed char holding 0xC3 would be negative and would pass as ASCII.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool isValidUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t i = 0;
    while (i < length) {
        UChar32 c;
        // U8_NEXT moves i past the sequence and makes c negative when it is ill-formed, a sequence
        // cut off at the end included.
        U8_NEXT(bytes, i, length, c);
        if (c < 0)
            return false;
    }
    return true;
}

std::string canonical(std::string_view text) {
    if (isAscii(text) || !isValidUtf8(text))
        return std::string(text);
    return utf8(normalized(unicode(text), icu::Normalizer2::getNFCInstance));
}

bool canonicallyEqual(std::string_view a, std::string_view b) {
    if (a == b)
        return true;
    // ASCII is its own canonical form, so two ASCII texts with different bytes cannot be
    // equivalent.
    if (isAscii(a) && isAscii(b))
        return false;
    return canonical(a) == canonical(b);
}

bool canonicalLess(std::string_view a, std::string_view b) {
    // UTF-8 byte order is scalar-value order.
    if (isAscii(a) && isAscii(b))
        return a < b;
    return canonical(a) < canonical(b);
}

std::string lowercased(std::string_view text) {
    if (isAscii(text) || !isValidUtf8(text))
        return asciiLowercased(text);
    auto value = unicode(text);
    // The root locale keeps the result the same for every user; Turkish rules would turn "I" into
    // a dotless i.
    value.toLower(icu::Locale::getRoot());
    return utf8(value);
}

std::string caseFolded(std::string_view text) {
    if (isAscii(text) || !isValidUtf8(text))
        return asciiLowercased(text);
    auto value = normalized(unicode(text), icu::Normalizer2::getNFCInstance);
    value.foldCase(U_FOLD_CASE_DEFAULT);
    // Folding can undo composition: U+01F0 folds to "j" and U+030C, which this second pass
    // composes again. Without it equal texts could end in different forms.
    return utf8(normalized(value, icu::Normalizer2::getNFCInstance));
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // Only equal lengths can be settled here. Folding may change the length of other text, as "ß"
    // becomes "ss", so those pairs go through caseFolded.
    if (a.size() == b.size() && isAscii(a) && isAscii(b))
        return std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
            const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
            return lower(x) == lower(y);
        });
    return caseFolded(a) == caseFolded(b);
}

std::string searchKey(std::string_view text) {
    if (isAscii(text) || !isValidUtf8(text))
        return asciiLowercased(text);
    // Decomposing first splits "é" into "e" and U+0301, so that the loop can drop the accent and
    // keep the letter.
    const auto decomposed = normalized(unicode(text), icu::Normalizer2::getNFDInstance);
    icu::UnicodeString stripped;
    for (int32_t i = 0; i < decomposed.length();) {
        const UChar32 c = decomposed.char32At(i);
        // Only non-spacing marks are dropped; spacing combining marks stay in the key.
        if (u_charType(c) != U_NON_SPACING_MARK)
            stripped.append(c);
        // A character outside the basic plane takes two UTF-16 units, so the step is 1 or 2.
        i += U16_LENGTH(c);
    }
    stripped.foldCase(U_FOLD_CASE_DEFAULT);
    return utf8(stripped);
}

bool containsIgnoringCaseAndDiacritics(std::string_view text, std::string_view query) {
    // An empty query has an empty key, which is found in every text.
    return searchKey(text).find(searchKey(query)) != std::string::npos;
}

std::string compatibilityFolded(std::string_view text) {
    if (isAscii(text) || !isValidUtf8(text))
        return asciiLowercased(text);
    return utf8(normalized(unicode(text), icu::Normalizer2::getNFKCCasefoldInstance));
}

std::size_t graphemeCount(std::string_view text) {
    if (isAscii(text)) {
        // CR LF is one cluster even in ASCII.
        std::size_t count = text.size();
        // "a\r\nb" has four bytes and counts as 3.
        for (std::size_t i = 1; i < text.size(); ++i)
            if (text[i - 1] == '\r' && text[i] == '\n')
                --count;
        return count;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> breaks(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status))
        return text.size();
    const auto value = unicode(text);
    breaks->setText(value);
    std::size_t count = 0;
    // The iterator starts at the beginning and next() gives each later boundary, the end included,
    // so there is one boundary for each cluster.
    for (auto position = breaks->next(); position != icu::BreakIterator::DONE; position = breaks->next())
        ++count;
    return count;
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    // Empty parts keep their separators: "a", "" and "b" joined by "," give "a,,b".
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += separator;
        out += parts[i];
    }
    return out;
}

std::string trimmed(std::string_view text) {
    if (isAscii(text)) {
        // The range from '\t' to '\r' takes in line feed, vertical tab and form feed as well.
        const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
        auto begin = std::find_if_not(text.begin(), text.end(), space);
        // The backward search stops at begin, so a text of nothing but blanks gives an empty
        // result instead of crossed ends.
        auto end = std::find_if_not(text.rbegin(), std::string_view::reverse_iterator(begin), space).base();
        return std::string(begin, end);
    }
    auto value = unicode(text);
    int32_t start = 0;
    int32_t end = value.length();
    while (start < end && u_isUWhiteSpace(value.char32At(start)))
        start += U16_LENGTH(value.char32At(start));
    // char32At returns the whole character even when end - 1 is the second half of a surrogate
    // pair, and moveIndex32 then steps back over both halves.
    while (end > start && u_isUWhiteSpace(value.char32At(end - 1)))
        end = value.moveIndex32(end, -1);
    return utf8(value.tempSubStringBetween(start, end));
}

std::string displayable(std::string_view text) {
    if (isAscii(text) || isValidUtf8(text))
        return std::string(text);
    return utf8(unicode(text)); // ICU substitutes U+FFFD for each invalid sequence
}

std::string percentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie within the text, so a "%4" at the end is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size() && hexDigitValue(text[i + 1]) >= 0 &&
            hexDigitValue(text[i + 2]) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, the letter "A". The bytes are not checked, so the
            // result need not be valid UTF-8.
            out.push_back(static_cast<char>(hexDigitValue(text[i + 1]) * 16 + hexDigitValue(text[i + 2])));
            // With the loop's own step this passes all three characters. Decoded output is not
            // read again: "%2541" gives "%41".
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// The result is a view into the argument, so the caller must keep that text alive.
std::string_view trimmedSpaces(std::string_view text) {
    const auto trimmable = [](UChar32 c) { return c == '\t' || u_charType(c) == U_SPACE_SEPARATOR; };
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    int32_t start = 0;
    auto end = static_cast<int32_t>(text.size());
    // next runs ahead over one character, and start follows only once that character proved
    // trimmable, so the first one to keep is not lost.
    for (int32_t next = start; start < end; start = next) {
        UChar32 c;
        U8_NEXT(bytes, next, end, c);
        if (c < 0 || !trimmable(c))
            break;
    }
    while (end > start) {
        int32_t previous = end;
        UChar32 c;
        // U8_PREV does not go back beyond start, which the first loop has already settled.
        U8_PREV(bytes, start, previous, c);
        if (c < 0 || !trimmable(c))
            break;
        end = previous;
    }
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

} // namespace sorvik::text
