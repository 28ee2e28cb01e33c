// Unicode text operations on UTF-8: canonical equivalence, case folding, case- and
// diacritic-insensitive matching and grapheme counts. Invalid UTF-8 is never altered by the
// comparisons: it compares by its bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sorvik::text {

bool isValidUtf8(std::string_view text);
bool isAscii(std::string_view text);

// Canonically composed form (NFC); invalid UTF-8 is returned unchanged.
std::string canonical(std::string_view text);
// Canonical equivalence: a composed and a decomposed accented letter are equal.
bool canonicallyEqual(std::string_view a, std::string_view b);
// Ascending order by the Unicode scalar values of the canonically composed forms.
bool canonicalLess(std::string_view a, std::string_view b);

// Locale-independent lower-casing.
std::string lowercased(std::string_view text);
// Locale-independent full case folding of the canonical form.
std::string caseFolded(std::string_view text);
// Locale-independent case-insensitive equality (no diacritic folding).
bool equalsIgnoringCase(std::string_view a, std::string_view b);

// The form in which texts are compared ignoring case and diacritics: decomposed, combining marks
// removed, case folded. A text contains another, so compared, when its key contains the other's.
std::string searchKey(std::string_view text);
bool containsIgnoringCaseAndDiacritics(std::string_view text, std::string_view query);

// Compatibility forms folded as NFKC folds them (fullwidth letters, ligatures, superscripts), case
// folded, and what shows nothing (a zero-width space, a soft hyphen) dropped: ICU's NFKC_Casefold.
// "Ｊürgen" gives "jürgen"; invalid UTF-8 is only lower-cased in ASCII.
std::string compatibilityFolded(std::string_view text);

// User-perceived characters (extended grapheme clusters).
std::size_t graphemeCount(std::string_view text);

// The parts with the separator between each two.
std::string joined(const std::vector<std::string>& parts, std::string_view separator);

// White space (Unicode) removed from both ends.
std::string trimmed(std::string_view text);

// Tabs and space separators removed from both ends; line breaks stay. Invalid UTF-8 ends the trim.
std::string_view trimmedSpaces(std::string_view text);

// The text with every invalid UTF-8 sequence replaced by U+FFFD, for display.
std::string displayable(std::string_view text);

// Each "%" and two hexadecimal digits replaced by the byte they encode, whatever it is; any other "%"
// stays as it is.
std::string percentDecoded(std::string_view text);

} // namespace sorvik::text
