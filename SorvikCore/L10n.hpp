// The one text lookup of the library modules: a text by key from the string table, else the
// English default given at the call. Format texts know "%@" (text), "%ld" (whole number) and "%%".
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

// Fills a format text, or gives none when its placeholders do not match the arguments.
std::optional<std::string> fill(std::string_view format, const std::vector<FormatArgument>& arguments);

} // namespace L10n
} // namespace sorvik
