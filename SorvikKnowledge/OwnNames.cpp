#include "SorvikKnowledge/OwnNames.hpp"

#include "SorvikCore/Text.hpp"

#include <algorithm>
#include <cstdint>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace sorvik {

namespace {

// A name this short is found only as a word of its own.
constexpr std::size_t shortName = 4;

// How a letter is written in ASCII: `plain` is how a text's letter compares, `full` how a name's is
// spelled, a text being free to leave out the second letter of each ae, oe, ue, aa and dj of that
// spelling. Every other letter loses its accents, as ä, ö, ü and å do in a text, and case folding
// already makes ß and İ ss and i.
struct AsciiSpelling {
    char32_t letter;
    std::string_view plain;
    std::string_view full;
};

constexpr AsciiSpelling asciiSpellings[] = {{U'ä', "a", "ae"},  {U'ö', "o", "oe"},  {U'ü', "u", "ue"},
                                            {U'å', "a", "aa"},  {U'æ', "ae", "ae"}, {U'œ', "oe", "oe"},
                                            {U'ø', "o", "oe"},  {U'đ', "d", "dj"},  {U'ð', "d", "d"},
                                            {U'þ', "th", "th"}, {U'ı', "i", "i"},   {U'ł', "l", "l"}};

constexpr std::string_view shortenedPairs[] = {"ae", "oe", "ue", "aa", "dj"};

const AsciiSpelling* asciiSpelling(UChar32 c) {
    const auto found = std::ranges::find(asciiSpellings, static_cast<char32_t>(c), &AsciiSpelling::letter);
    return found == std::end(asciiSpellings) ? nullptr : found;
}

// Letters that are written for an apostrophe or a middle dot: ʻ, ʼ and ꞏ.
constexpr UChar32 signLetters[] = {0x02BB, 0x02BC, 0xA78F};

// A sign between the parts of a name: whatever is no letter, mark or digit (every space, dash, hyphen,
// apostrophe and middle dot among them), and the letters written as such signs.
bool separates(UChar32 c) {
    return (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) == 0 ||
           std::ranges::find(signLetters, c) != std::end(signLetters);
}

// Calls `visit` with each code point of the valid UTF-8 text and its bytes.
template <typename Visit> void forEachCodePoint(std::string_view text, const Visit& visit) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t start = 0, next = 0; start < length; start = next) {
        UChar32 c;
        U8_NEXT(bytes, next, length, c);
        visit(c, text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(next - start)));
    }
}

// Compatibility forms and case folded, the valid letters of invalid UTF-8 too.
std::string foldedText(std::string_view text) {
    return text::compatibilityFolded(text::displayable(text));
}

// A name or a word of it, folded: its letters as they are, and its spelling with where it may be
// shortened.
struct Spelled {
    std::string written;
    std::string spelling;
    std::vector<bool> shortens;
};

// Where a letter pair of the word's spelling may be shortened.
std::vector<bool> shorteningsOf(std::string_view spelling) {
    std::vector<bool> shortens(spelling.size());
    for (std::size_t i = 0; i + 1 < spelling.size(); ++i)
        shortens[i] = std::ranges::find(shortenedPairs, spelling.substr(i, 2)) != std::end(shortenedPairs);
    return shortens;
}

std::vector<Spelled> wordsOf(std::string_view name) {
    std::vector<Spelled> words;
    std::string written;
    std::string spelling;
    const auto endWord = [&] {
        if (auto letters = text::searchKey(written); !letters.empty()) {
            auto full = text::searchKey(spelling);
            auto shortens = shorteningsOf(full);
            words.push_back({std::move(letters), std::move(full), std::move(shortens)});
        }
        written.clear();
        spelling.clear();
    };
    forEachCodePoint(foldedText(name), [&](UChar32 c, std::string_view bytes) {
        if (separates(c)) {
            endWord();
            return;
        }
        written += bytes;
        const auto* ascii = asciiSpelling(c);
        spelling += ascii ? ascii->full : bytes;
    });
    endWord();
    return words;
}

// The words one after the other, a pair of letters across two of them never shortened.
Spelled joined(const std::vector<Spelled>& words) {
    Spelled whole;
    for (const auto& word : words) {
        whole.written += word.written;
        whole.spelling += word.spelling;
        whole.shortens.insert(whole.shortens.end(), word.shortens.begin(), word.shortens.end());
    }
    return whole;
}

// The spelling with as many letters left out as it allows.
std::string shortest(std::string_view spelling, const std::vector<bool>& shortens) {
    std::string out;
    for (std::size_t i = 0; i < spelling.size(); ++i) {
        out += spelling[i];
        if (shortens[i])
            ++i;
    }
    return out;
}

// A text's letters and digits, folded to be compared with the names' spellings, and where each of its
// words ends.
struct Letters {
    std::string letters;
    std::vector<std::size_t> wordEnds;
};

Letters lettersOf(std::string_view text) {
    Letters out;
    std::string word;
    const auto endWord = [&] {
        out.letters += text::searchKey(word);
        word.clear();
        if (out.letters.size() > (out.wordEnds.empty() ? 0 : out.wordEnds.back()))
            out.wordEnds.push_back(out.letters.size());
    };
    forEachCodePoint(foldedText(text), [&](UChar32 c, std::string_view bytes) {
        if (separates(c)) {
            endWord();
            return;
        }
        const auto* ascii = asciiSpelling(c);
        word += ascii ? ascii->plain : bytes;
    });
    endWord();
    return out;
}

} // namespace

OwnNames::OwnNames(std::string_view userName, std::string_view fullName) {
    const auto words = wordsOf(fullName);
    for (const auto& name : {joined(wordsOf(userName)), joined(words)})
        add(name.written, name.spelling, name.shortens);
    for (const auto& word : words)
        add(word.written, word.spelling, word.shortens);
}

void OwnNames::add(std::string_view written, std::string spelling, std::vector<bool> shortens) {
    const auto count = text::graphemeCount(written);
    // An initial alone names nobody.
    if (count == 0 || (count == 1 && text::isAscii(spelling)))
        return;
    const bool wordOnly = count < shortName || text::graphemeCount(shortest(spelling, shortens)) < shortName;
    Name name{std::move(spelling), std::move(shortens), wordOnly};
    if (std::ranges::find(names_, name) == names_.end())
        names_.push_back(std::move(name));
}

bool OwnNames::heldBy(std::string_view text) const {
    const auto decoded = text::percentDecoded(text);
    return heldAsIs(text) || (decoded != text && heldAsIs(decoded));
}

bool OwnNames::heldAsIs(std::string_view text) const {
    if (names_.empty())
        return false;
    const auto folded = lettersOf(text);
    const std::string_view letters = folded.letters;
    return std::ranges::any_of(names_, [&](const Name& name) {
        if (!name.wordOnly)
            return name.spelledIn(letters, true);
        std::size_t start = 0;
        return std::ranges::any_of(folded.wordEnds, [&](std::size_t end) {
            const auto word = letters.substr(start, end - start);
            start = end;
            return name.spelledIn(word, false);
        });
    });
}

// One pass over the letters keeps the places of the spelling that the letters so far reach, rather
// than trying each start and each spelling in turn: the time grows with the letters times the
// spelling's length.
bool OwnNames::Name::spelledIn(std::string_view letters, bool anywhere) const {
    // reached[i]: the letters so far end in the spelling's first i letters, some pairs shortened.
    std::vector<char> reached(spelling.size() + 1);
    std::vector<char> next(spelling.size() + 1);
    reached[0] = 1;
    for (const char letter : letters) {
        std::ranges::fill(next, 0);
        next[0] = anywhere;
        for (std::size_t i = 0; i < spelling.size(); ++i) {
            if (!reached[i] || spelling[i] != letter)
                continue;
            next[i + 1] = 1;
            if (shortens[i])
                next[i + 2] = 1;
        }
        if (anywhere && next.back())
            return true;
        reached.swap(next);
    }
    return reached.back() != 0;
}

} // namespace sorvik
