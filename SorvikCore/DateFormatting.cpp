#include "SorvikCore/DateFormatting.hpp"

#include <memory>
#include <unicode/datefmt.h>

namespace sorvik::DateFormatting {

std::string abbreviated(Date date) {
    const std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateInstance(icu::DateFormat::kMedium));
    if (!format)
        return {};
    icu::UnicodeString text;
    format->format(date.unixSeconds() * 1000.0, text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace sorvik::DateFormatting
