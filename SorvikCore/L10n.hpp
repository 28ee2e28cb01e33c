// The one text lookup: a text by key from the string table, else the English default given at the
// call. Format texts know "%@" (text), "%ld" (whole number) and "%%". A text that counts has plural
// forms in the table, one for each plural category ("one", "few", "other"…) of the table's language.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sorvik {

using FormatArgument = std::variant<std::string, std::int64_t>;

namespace L10n {

std::string string(std::string_view key, std::string_view englishDefault);

// The looked-up format filled with the arguments. A table text whose placeholders do not match the
// arguments in number and kind gives way to the English default.
std::string format(std::string_view key, std::string_view englishDefault,
                   const std::vector<FormatArgument>& arguments);

// The table's form of `key` for `count`, filled with the arguments: the form of the plural category
// that the rules of the table's language give the count, else its "other" form. Without forms of
// `key` in the table, or where the form does not match the arguments, English's: `englishOne` for
// the category "one", `englishOther` for any other. The count, when it is shown, is the first
// argument; a form may leave it out ("this item").
std::string plural(std::string_view key, std::int64_t count, std::string_view englishOne,
                   std::string_view englishOther, const std::vector<FormatArgument>& arguments);

// Fills a format text, or gives none when its placeholders do not match the arguments.
std::optional<std::string> fill(std::string_view format, const std::vector<FormatArgument>& arguments);

} // namespace L10n
} // namespace sorvik
