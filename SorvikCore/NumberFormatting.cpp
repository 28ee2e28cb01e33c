#include "SorvikCore/NumberFormatting.hpp"

#include <string_view>
#include <unicode/numberformatter.h>

namespace sorvik::NumberFormatting {

std::string grouped(std::int64_t value) {
    const auto& locale = icu::Locale::getDefault();
    // ICU reads the C and POSIX locales of a plain environment as en_US_POSIX, whose numbers have no
    // grouping; the desktop's own C locale, and so the toolkit's, groups them in threes.
    const bool posix = std::string_view(locale.getVariant()) == "POSIX";
    UErrorCode status = U_ZERO_ERROR;
    const auto text = icu::number::NumberFormatter::withLocale(locale)
                          .grouping(posix ? UNUM_GROUPING_ON_ALIGNED : UNUM_GROUPING_AUTO)
                          .formatInt(value, status)
                          .toString(status);
    if (U_FAILURE(status))
        return std::to_string(value);
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace sorvik::NumberFormatting
