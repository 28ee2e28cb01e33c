// The user's own names, as a file or folder name may hold them: the account's name, the full name and
// each of its words (a given name or a surname alone names the user as well; an initial alone names
// nobody). A name is found whatever its letter case, its accents, its compatibility forms (fullwidth
// letters, ligatures), the signs between its parts (every space, dash, hyphen, apostrophe and middle
// dot) and its percent-encoding, and in its usual ASCII spellings either way round: a name's ä, æ or
// ae stands for ä, æ, ae and a in a text, its ö, ø, œ or oe for ö, ø, œ, oe and o, its ü or ue for ü,
// ue and u, its å or aa for å, aa and a, its đ or dj for đ, dj and d, and its i, l, d and th for ı, ł,
// ð and þ; ß is ss.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sorvik {

class OwnNames {
public:
    OwnNames(std::string_view userName, std::string_view fullName);

    // Whether the text holds one of the names; a name of fewer than four letters, as written or with
    // its pairs shortened, only as a word of its own, so "me" is in ".me-notes" but not in
    // "com.example". The time grows with the text's length, not with its square.
    bool heldBy(std::string_view text) const;

    friend bool operator==(const OwnNames&, const OwnNames&) = default;

private:
    struct Name {
        // Folded, each letter in its longest ASCII spelling (ü as ue, ø as oe, đ as dj).
        std::string spelling;
        // Whether the spelling's letter there and the next one are ae, oe, ue, aa or dj of one word,
        // whose second letter a text may leave out.
        std::vector<bool> shortens;
        // Fewer than four letters as written or in its shortest spelling.
        bool wordOnly;

        // Whether the name stands anywhere in the letters, folded as a text is, or, unless `anywhere`,
        // is the whole of them.
        bool spelledIn(std::string_view letters, bool anywhere) const;

        friend bool operator==(const Name&, const Name&) = default;
    };

    // Unless it is no name or one the names hold already; `written` is the name folded, its letters as
    // they are.
    void add(std::string_view written, std::string spelling, std::vector<bool> shortens);
    // The text as it is, percent-encoding and all.
    bool heldAsIs(std::string_view text) const;

    std::vector<Name> names_;
};

} // namespace sorvik
