// The community search's redactor over any path, for any account: the first line is the account's
// name, the second its comment field from the user database, the rest the path below the home.
// Neither the pattern nor a search term holds a name of the account (its name, its full name or a
// word of it) in any way it is written. The check folds on its own, from tables of written forms and
// never through the redactor: compatibility forms as NFKC folds them, every letter case, no accents,
// none of the signs listed below between the parts of a name, percent-encoding decoded, and the
// letters of the table below in their ASCII spellings either way round, a name's ue (or ü) standing
// for ü, ue and u in the text. Only names of four letters or more in each of their spellings, made of
// letters and digits and holding a digit, are looked for: no name the redactor keeps for everyone
// (folders, files, tools, its placeholders and terms) has a digit, so any such name found was left in.
#include "SorvikCore/SystemPaths.hpp"
#include "SorvikCore/Text.hpp"
#include "SorvikKnowledge/PathRedactor.hpp"
#include "fuzz/FuzzTarget.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <vector>

namespace {

// Every space, dash, hyphen, apostrophe and middle dot; every other sign of ASCII separates too.
constexpr char32_t separators[] = {
    // spaces
    0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x0020, 0x0085, 0x00A0, 0x1680, 0x2000, 0x2001, 0x2002, 0x2003,
    0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000,
    // dashes and hyphens
    0x002D, 0x00AD, 0x058A, 0x05BE, 0x1400, 0x1806, 0x2010, 0x2011, 0x2012, 0x2013, 0x2014, 0x2015, 0x2043,
    0x2212, 0x2E17, 0x2E1A, 0x2E3A, 0x2E3B, 0x2E40, 0x301C, 0x3030, 0x30A0, 0xFE31, 0xFE32, 0xFE58, 0xFE63,
    0xFF0D,
    // apostrophes
    0x0027, 0x0060, 0x00B4, 0x02BB, 0x02BC, 0x055A, 0x05F3, 0x2018, 0x2019, 0x201B, 0x2032, 0xFF07,
    // middle dots
    0x00B7, 0x0387, 0x16EB, 0x2027, 0x2219, 0x22C5, 0x2E31, 0x30FB, 0xA78F, 0xFF65};

bool separates(UChar32 c) {
    return (c < 0x80 && !u_isalnum(c)) ||
           std::ranges::find(separators, static_cast<char32_t>(c)) != std::end(separators);
}

// How a letter is written in ASCII, in both cases: as a text's letter compares, and in a name's
// spelling in full, from which each ae, oe, ue, aa and dj may lose its second letter. The others are
// compared without their accents.
struct AsciiSpelling {
    std::string inText;
    std::string inName;
};

const std::map<char32_t, AsciiSpelling>& asciiSpellings() {
    static const std::map<char32_t, AsciiSpelling> table{
        {U'ä', {"a", "ae"}},  {U'Ä', {"a", "ae"}},  {U'ö', {"o", "oe"}},  {U'Ö', {"o", "oe"}},
        {U'ü', {"u", "ue"}},  {U'Ü', {"u", "ue"}},  {U'å', {"a", "aa"}},  {U'Å', {"a", "aa"}},
        {U'æ', {"ae", "ae"}}, {U'Æ', {"ae", "ae"}}, {U'œ', {"oe", "oe"}}, {U'Œ', {"oe", "oe"}},
        {U'ø', {"o", "oe"}},  {U'Ø', {"o", "oe"}},  {U'đ', {"d", "dj"}},  {U'Đ', {"d", "dj"}},
        {U'ð', {"d", "d"}},   {U'Ð', {"d", "d"}},   {U'þ', {"th", "th"}}, {U'Þ', {"th", "th"}},
        {U'ı', {"i", "i"}},   {U'İ', {"i", "i"}},   {U'ł', {"l", "l"}},   {U'Ł', {"l", "l"}},
        {U'ß', {"ss", "ss"}}, {U'ẞ', {"ss", "ss"}}};
    return table;
}

const std::set<std::string, std::less<>> shortenedPairs{"ae", "oe", "ue", "aa", "dj"};

icu::UnicodeString normalized(const icu::UnicodeString& text,
                              const icu::Normalizer2* (*instance)(UErrorCode&)) {
    UErrorCode status = U_ZERO_ERROR;
    auto result = instance(status)->normalize(text, status);
    sorvik::fuzz::require(U_SUCCESS(status), "ICU normalises");
    return result;
}

// One letter in any case and without accents; empty for a sign that shows nothing.
std::string plain(UChar32 c) {
    if (u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT))
        return {};
    icu::UnicodeString letter(c);
    letter.foldCase();
    const auto decomposed = normalized(letter, icu::Normalizer2::getNFDInstance);
    std::string out;
    for (int32_t i = 0; i < decomposed.length(); i = decomposed.moveIndex32(i, 1))
        if (u_charType(decomposed.char32At(i)) != U_NON_SPACING_MARK)
            icu::UnicodeString(decomposed.char32At(i)).toUTF8String(out);
    return out;
}

// A letter as it is without its accents, as a text's letter compares and in a name's full spelling.
struct Letter {
    std::string written;
    std::string inText;
    std::string inName;
};

using Word = std::vector<Letter>;

// The words of a text between the signs that separate them, compatibility forms folded.
std::vector<Word> wordsOf(std::string_view text) {
    const auto folded = normalized(icu::UnicodeString::fromUTF8(text), icu::Normalizer2::getNFKCInstance);
    std::vector<Word> words(1);
    for (int32_t i = 0; i < folded.length(); i = folded.moveIndex32(i, 1)) {
        const auto c = folded.char32At(i);
        if (separates(c)) {
            if (!words.back().empty())
                words.emplace_back();
            continue;
        }
        auto written = plain(c);
        if (written.empty())
            continue;
        const auto ascii = asciiSpellings().find(static_cast<char32_t>(c));
        if (ascii == asciiSpellings().end())
            words.back().push_back({written, written, written});
        else
            words.back().push_back({written, ascii->second.inText, ascii->second.inName});
    }
    if (words.back().empty())
        words.pop_back();
    return words;
}

// Each "%" and two hexadecimal digits as the byte they stand for.
std::string percentDecoded(std::string_view text) {
    const auto digit = [](char c) {
        const auto found = std::string_view("0123456789abcdefABCDEF").find(c);
        return found == std::string_view::npos ? -1 : static_cast<int>(found < 16 ? found : found - 6);
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && digit(text[i + 1]) >= 0 && digit(text[i + 2]) >= 0) {
            out += static_cast<char>(digit(text[i + 1]) * 16 + digit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The text as the check compares it: its words joined, each letter as a text's compares.
std::string folded(std::string_view text) {
    std::string out;
    for (const auto& word : wordsOf(text))
        for (const auto& letter : word)
            out += letter.inText;
    return out;
}

bool isLetterOrDigit(UChar32 c) {
    return (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

// A name's words: its letters as written, and its spelling in full with the places where a pair of
// letters begins that may lose its second one.
struct Name {
    std::string written;
    std::string full;
    std::vector<bool> pairAt;
};

Name nameOf(const std::vector<Word>& words) {
    Name name;
    for (const auto& word : words) {
        std::string full;
        for (const auto& letter : word) {
            name.written += letter.written;
            full += letter.inName;
        }
        for (std::size_t i = 0; i < full.size(); ++i)
            name.pairAt.push_back(shortenedPairs.contains(std::string_view(full).substr(i, 2)));
        name.full += full;
    }
    return name;
}

// Every spelling of a name worth looking for; none for the others, or for one of too many spellings.
// A name shorter than four letters, as written or in one of its spellings, is only a word of its own.
std::vector<std::string> spellingsOf(const Name& name) {
    const auto unicode = icu::UnicodeString::fromUTF8(name.written);
    bool lettersAndDigits = true;
    for (int32_t i = 0; i < unicode.length(); i = unicode.moveIndex32(i, 1))
        lettersAndDigits = lettersAndDigits && isLetterOrDigit(unicode.char32At(i));
    if (!lettersAndDigits || sorvik::text::graphemeCount(name.written) < 4 ||
        std::ranges::none_of(name.written, [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    std::vector<std::string> spellings;
    // Each partial spelling with the place in the full one it has come to.
    std::vector<std::pair<std::string, std::size_t>> open{{"", 0}};
    while (!open.empty()) {
        auto [spelling, at] = std::move(open.back());
        open.pop_back();
        if (at == name.full.size()) {
            if (sorvik::text::graphemeCount(spelling) < 4 || spellings.size() == 512)
                return {};
            spellings.push_back(std::move(spelling));
            continue;
        }
        spelling += name.full[at];
        if (name.pairAt[at])
            open.emplace_back(spelling, at + 2);
        open.emplace_back(std::move(spelling), at + 1);
    }
    return spellings;
}

// The account's name, the full name and each word of it, in every spelling.
std::vector<std::string> namesOf(std::string_view userName, std::string_view fullName) {
    const auto words = wordsOf(fullName);
    std::vector<Name> names{nameOf(wordsOf(userName)), nameOf(words)};
    for (const auto& word : words)
        names.push_back(nameOf({word}));
    std::vector<std::string> spellings;
    for (const auto& name : names)
        for (auto& spelling : spellingsOf(name))
            spellings.push_back(std::move(spelling));
    return spellings;
}

std::vector<std::string> components(std::string_view pattern) {
    std::vector<std::string> parts;
    for (auto start = pattern.begin(); start != pattern.end();) {
        const auto end = std::find(start, pattern.end(), '/');
        parts.emplace_back(start, end);
        start = end == pattern.end() ? end : end + 1;
    }
    return parts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sorvik;
    auto rest = fuzz::text(data, size);
    const auto line = [&rest] {
        const auto newline = rest.find('\n');
        const auto taken = rest.substr(0, newline);
        rest = newline == std::string_view::npos ? std::string_view{} : rest.substr(newline + 1);
        return taken;
    };
    const auto userName = line();
    const auto fullName = SystemPaths::fullNameOf(line());

    const std::string home = "/home/ann";
    const PathRedactor redactor(home, {"Atlas"}, userName, fullName);
    const auto result = redactor.redact(home + "/" + std::string(rest));
    // What came from the path, without the words the redactor puts around it, which would otherwise
    // join a name across the boundary.
    std::vector<std::string> shown;
    std::vector<std::string> texts;
    for (auto& component : components(result.genericPattern))
        texts.push_back(component.starts_with("<file>.") ? component.substr(7) : component);
    for (const auto& term : result.terms)
        texts.push_back(term.ends_with(" file") ? term.substr(0, term.size() - 5) : term);
    // As it is and, percent-encoded or not, decoded.
    for (const auto& text : texts) {
        shown.push_back(folded(text));
        shown.push_back(folded(percentDecoded(text)));
    }
    for (const auto& name : namesOf(userName, fullName))
        for (const auto& text : shown)
            fuzz::require(text.find(name) == std::string::npos, "a name of the account is left");
    return 0;
}
