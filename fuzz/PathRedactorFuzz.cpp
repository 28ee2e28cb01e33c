// The community search's redactor over any path, for any account: the first line is the account's
// name, the second its comment field from the user database, the rest the path below the home.
// Neither the pattern nor a search term holds a name of the account (its name, its full name or a
// word of it) in any way it is written. The check folds on its own, from tables of written forms and
// never through the redactor: compatibility forms as NFKC folds them, every letter case, no accents,
// none of the signs listed below between the parts of a name, and each letter of the table below in
// its ASCII spellings too. Only names of four letters or more, made of letters and digits and holding
// a digit, are looked for: no name the redactor keeps for everyone (folders, files, tools, its
// placeholders and terms) has a digit, so any such name found was left in.
#include "SorvikCore/SystemPaths.hpp"
#include "SorvikCore/Text.hpp"
#include "SorvikKnowledge/PathRedactor.hpp"
#include "fuzz/FuzzTarget.hpp"

#include <algorithm>
#include <map>
#include <optional>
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

// The ASCII spellings of letters, in both cases, besides the letter itself without its accents.
const std::map<char32_t, std::vector<std::string>>& asciiSpellings() {
    static const std::map<char32_t, std::vector<std::string>> table{
        {U'ä', {"ae", "a"}}, {U'Ä', {"ae", "a"}}, {U'ö', {"oe", "o"}}, {U'Ö', {"oe", "o"}},
        {U'ü', {"ue", "u"}}, {U'Ü', {"ue", "u"}}, {U'ß', {"ss"}},      {U'ẞ', {"ss"}},
        {U'æ', {"ae"}},      {U'Æ', {"ae"}},      {U'ø', {"oe", "o"}}, {U'Ø', {"oe", "o"}},
        {U'å', {"aa", "a"}}, {U'Å', {"aa", "a"}}, {U'ı', {"i"}},       {U'İ', {"i"}},
        {U'ł', {"l"}},       {U'Ł', {"l"}},       {U'đ', {"d"}},       {U'Đ', {"d"}},
        {U'ð', {"d"}},       {U'Ð', {"d"}},       {U'þ', {"th"}},      {U'Þ', {"th"}},
        {U'œ', {"oe"}},      {U'Œ', {"oe"}}};
    return table;
}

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

// Each letter of a word with the ways it is written.
using Word = std::vector<std::vector<std::string>>;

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
        auto letter = plain(c);
        if (letter.empty())
            continue;
        std::vector<std::string> spellings{std::move(letter)};
        if (const auto ascii = asciiSpellings().find(static_cast<char32_t>(c));
            ascii != asciiSpellings().end())
            spellings.insert(spellings.end(), ascii->second.begin(), ascii->second.end());
        words.back().push_back(std::move(spellings));
    }
    if (words.back().empty())
        words.pop_back();
    return words;
}

std::string asWritten(const Word& word) {
    std::string out;
    for (const auto& letter : word)
        out += letter.front();
    return out;
}

// The text as the check compares it: its words joined, each letter as it stands.
std::string folded(std::string_view text) {
    std::string out;
    for (const auto& word : wordsOf(text))
        out += asWritten(word);
    return out;
}

bool isLetterOrDigit(UChar32 c) {
    return (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

// Every spelling of a name worth looking for; none for the others, or for one of too many spellings.
std::vector<std::string> spellingsOf(const Word& name) {
    const auto written = asWritten(name);
    const auto unicode = icu::UnicodeString::fromUTF8(written);
    bool lettersAndDigits = true;
    for (int32_t i = 0; i < unicode.length(); i = unicode.moveIndex32(i, 1))
        lettersAndDigits = lettersAndDigits && isLetterOrDigit(unicode.char32At(i));
    if (!lettersAndDigits || sorvik::text::graphemeCount(written) < 4 ||
        std::ranges::none_of(written, [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    std::vector<std::string> spellings{""};
    for (const auto& letter : name) {
        std::vector<std::string> longer;
        for (const auto& start : spellings)
            for (const auto& spelling : letter)
                longer.push_back(start + spelling);
        if (longer.size() > 512)
            return {};
        spellings = std::move(longer);
    }
    return spellings;
}

Word joined(const std::vector<Word>& words) {
    Word whole;
    for (const auto& word : words)
        whole.insert(whole.end(), word.begin(), word.end());
    return whole;
}

// The account's name, the full name and each word of it, in every spelling.
std::vector<std::string> namesOf(std::string_view userName, std::string_view fullName) {
    const auto words = wordsOf(fullName);
    std::vector<Word> names{joined(wordsOf(userName)), joined(words)};
    names.insert(names.end(), words.begin(), words.end());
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
    for (auto& component : components(result.genericPattern))
        shown.push_back(folded(component.starts_with("<file>.") ? component.substr(7) : component));
    for (const auto& term : result.terms)
        shown.push_back(folded(term.ends_with(" file") ? term.substr(0, term.size() - 5) : term));
    for (const auto& name : namesOf(userName, fullName))
        for (const auto& text : shown)
            fuzz::require(text.find(name) == std::string::npos, "a name of the account is left");
    return 0;
}
