// The user's own names, as a file or folder name may hold them: the account's name, the full name and
// each of its words (a given name or a surname alone names the user as well; an initial alone names
// nobody). A name is found whatever its letter case, its accents, its compatibility forms (fullwidth
// letters, ligatures) and the signs between its parts (every space, dash, hyphen, apostrophe and
// middle dot), and in its usual ASCII spellings: ä, ö, ü as ae, oe, ue or a, o, u; ß as ss; æ and œ as
// ae and oe; ø as oe or o; å as aa or a; ı and İ as i; ł as l; đ and ð as d; þ as th.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sorvik {

class OwnNames {
public:
    OwnNames(std::string_view userName, std::string_view fullName);

    // Whether the text holds one of the names; a name of fewer than four letters only as a word of
    // its own, so "me" is in ".me-notes" but not in "com.example".
    bool heldBy(std::string_view text) const;

    friend bool operator==(const OwnNames&, const OwnNames&) = default;

private:
    struct Name {
        // Piece by piece: a run of letters written one way, or a letter written several ways, the
        // first as a text holds it.
        std::vector<std::vector<std::string>> pieces;
        // Fewer than four letters.
        bool wordOnly;

        friend bool operator==(const Name&, const Name&) = default;
    };

    // Unless it is no name or one the names hold already.
    void add(std::vector<std::vector<std::string>> pieces);

    std::vector<Name> names_;
};

} // namespace sorvik
