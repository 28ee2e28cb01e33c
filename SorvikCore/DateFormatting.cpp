/*
 * Has ICU make a formatter for the default locale on every call, then passes it to one helper that
 * formats the date and returns UTF-8.
 */
#include "SorvikCore/DateFormatting.hpp"

#include <memory>
#include <unicode/datefmt.h>

namespace sorvik::DateFormatting {

namespace {

// Takes ownership of `made` and deletes it on return; null gives an empty text.
std::string formatted(const icu::DateFormat* made, Date date) {
    const std::unique_ptr<const icu::DateFormat> format(made);
    if (!format)
        return {};
    icu::UnicodeString text;
    // ICU counts dates in milliseconds since the Unix epoch, so the 2001 reference instant goes in
    // as 978307200000.
    format->format(date.unixSeconds() * 1000.0, text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace

std::string abbreviated(Date date) {
    return formatted(icu::DateFormat::createDateInstance(icu::DateFormat::kMedium), date);
}

std::string abbreviatedWithTime(Date date) {
    return formatted(
        icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium, icu::DateFormat::kShort), date);
}

} // namespace sorvik::DateFormatting
