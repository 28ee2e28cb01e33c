#include "SorvikKnowledge/OwnNames.hpp"

#include "SorvikCore/Text.hpp"

#include <algorithm>
#include <cstdint>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace sorvik {

namespace {

using Pieces = std::vector<std::vector<std::string>>;

// A name this short is found only as a word of its own.
constexpr std::size_t shortName = 4;

// How names holding these letters are written in ASCII besides without accents, which makes ä, ö, ü
// and å a, o, u and a; case folding already makes ß and İ ss and i.
struct AsciiSpelling {
    char32_t letter;
    std::vector<std::string> spellings;
};

const std::vector<AsciiSpelling>& asciiSpellings() {
    static const std::vector<AsciiSpelling> table{
        {U'ä', {"ae"}},      {U'ö', {"oe"}}, {U'ü', {"ue"}}, {U'å', {"aa"}}, {U'æ', {"ae"}}, {U'œ', {"oe"}},
        {U'ø', {"oe", "o"}}, {U'ı', {"i"}},  {U'ł', {"l"}},  {U'đ', {"d"}},  {U'ð', {"d"}},  {U'þ', {"th"}}};
    return table;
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

// The words of a name, each piece by piece.
std::vector<Pieces> wordsOf(std::string_view name) {
    std::vector<Pieces> words(1);
    std::string run;
    const auto endRun = [&] {
        if (auto letters = text::searchKey(run); !letters.empty())
            words.back().push_back({std::move(letters)});
        run.clear();
    };
    forEachCodePoint(foldedText(name), [&](UChar32 c, std::string_view bytes) {
        if (separates(c)) {
            endRun();
            if (!words.back().empty())
                words.emplace_back();
            return;
        }
        const auto ascii =
            std::ranges::find(asciiSpellings(), static_cast<char32_t>(c), &AsciiSpelling::letter);
        if (ascii == asciiSpellings().end()) {
            run += bytes;
            return;
        }
        endRun();
        std::vector<std::string> spellings{text::searchKey(bytes)};
        spellings.insert(spellings.end(), ascii->spellings.begin(), ascii->spellings.end());
        words.back().push_back(std::move(spellings));
    });
    endRun();
    if (words.back().empty())
        words.pop_back();
    return words;
}

Pieces joined(const std::vector<Pieces>& words) {
    Pieces whole;
    for (const auto& word : words)
        whole.insert(whole.end(), word.begin(), word.end());
    return whole;
}

// A text's letters and digits, folded as the names are, and where each of its words ends.
struct Letters {
    std::string letters;
    std::vector<std::size_t> wordEnds;
};

Letters lettersOf(std::string_view text) {
    Letters out;
    const auto endWord = [&] {
        if (out.letters.size() > (out.wordEnds.empty() ? 0 : out.wordEnds.back()))
            out.wordEnds.push_back(out.letters.size());
    };
    forEachCodePoint(text::searchKey(foldedText(text)), [&](UChar32 c, std::string_view bytes) {
        if (separates(c))
            endWord();
        else
            out.letters += bytes;
    });
    endWord();
    return out;
}

// Whether the pieces, each in one of its spellings, stand in the letters from `start` on, up to their
// end when `whole`. The ends reached so far are kept rather than each way tried in turn, which would
// take exponential time on a name of many letters of several spellings.
bool spelledAt(const Pieces& pieces, std::string_view letters, std::size_t start, bool whole) {
    std::vector<std::size_t> ends{start};
    std::vector<std::size_t> next;
    for (const auto& piece : pieces) {
        next.clear();
        for (const auto end : ends)
            for (const auto& spelling : piece)
                if (letters.substr(end).starts_with(spelling) &&
                    std::ranges::find(next, end + spelling.size()) == next.end())
                    next.push_back(end + spelling.size());
        if (next.empty())
            return false;
        ends.swap(next);
    }
    return !whole || std::ranges::find(ends, letters.size()) != ends.end();
}

// The first place from `from` on where one of the spellings of the name's first piece stands.
std::size_t nextStart(const Pieces& pieces, std::string_view letters, std::size_t from) {
    auto first = std::string_view::npos;
    for (const auto& spelling : pieces.front())
        first = std::min(first, letters.find(spelling, from));
    return first;
}

} // namespace

OwnNames::OwnNames(std::string_view userName, std::string_view fullName) {
    const auto words = wordsOf(fullName);
    add(joined(wordsOf(userName)));
    add(joined(words));
    for (const auto& word : words)
        add(word);
}

void OwnNames::add(std::vector<std::vector<std::string>> pieces) {
    std::string letters;
    for (const auto& piece : pieces)
        letters += piece.front();
    const auto count = text::graphemeCount(letters);
    // An initial alone names nobody.
    const bool initial = count == 1 && std::ranges::any_of(pieces.front(), text::isAscii);
    if (count == 0 || initial ||
        std::ranges::any_of(names_, [&](const Name& name) { return name.pieces == pieces; }))
        return;
    names_.push_back({std::move(pieces), count < shortName});
}

bool OwnNames::heldBy(std::string_view text) const {
    if (names_.empty())
        return false;
    const auto folded = lettersOf(text);
    const std::string_view letters = folded.letters;
    return std::ranges::any_of(names_, [&](const Name& name) {
        if (name.wordOnly) {
            std::size_t start = 0;
            return std::ranges::any_of(folded.wordEnds, [&](std::size_t end) {
                const auto word = letters.substr(start, end - start);
                start = end;
                return spelledAt(name.pieces, word, 0, true);
            });
        }
        for (auto start = nextStart(name.pieces, letters, 0); start != std::string_view::npos;
             start = nextStart(name.pieces, letters, start + 1))
            if (spelledAt(name.pieces, letters, start, false))
                return true;
        return false;
    });
}

} // namespace sorvik
