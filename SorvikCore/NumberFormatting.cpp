#include "SorvikCore/NumberFormatting.hpp"

#include <unicode/numberformatter.h>

namespace sorvik::NumberFormatting {

std::string grouped(std::int64_t value) {
    UErrorCode status = U_ZERO_ERROR;
    const auto text = icu::number::NumberFormatter::withLocale(icu::Locale::getDefault())
                          .grouping(UNUM_GROUPING_AUTO)
                          .formatInt(value, status)
                          .toString(status);
    if (U_FAILURE(status))
        return std::to_string(value);
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace sorvik::NumberFormatting
