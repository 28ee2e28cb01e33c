/*
 * Cuts a span to whole seconds, splits it into minutes and a remainder and lets ICU join the
 * nonzero parts, with a plain digital form if ICU fails.
 */
#include "SorvikCore/DurationFormatting.hpp"

#include "SorvikCore/L10n.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unicode/measfmt.h>
#include <unicode/measunit.h>
#include <unicode/measure.h>
#include <vector>

namespace sorvik::DurationFormatting {

namespace {

std::int64_t wholeSeconds(double seconds) {
    // Beyond a century of seconds the figure only needs to stay finite.
    constexpr double limit = 100.0 * 365 * 24 * 3600;
    // Written as a negation so that NaN, for which every ordering comparison is false, also ends
    // here; casting it to an integer would be undefined.
    if (!(seconds > 0))
        return 0;
    return static_cast<std::int64_t>(std::trunc(std::min(seconds, limit)));
}

} // namespace

std::string minutesAndSeconds(double seconds) {
    const auto total = wholeSeconds(seconds);
    if (total == 0)
        return L10n::string("duration.underSecond", "less than a second");
    const auto minutes = total / 60;
    const auto rest = total % 60;
    UErrorCode status = U_ZERO_ERROR;
    const icu::MeasureFormat format(icu::Locale::getDefault(), UMEASFMT_WIDTH_SHORT, status);
    std::vector<icu::Measure> measures;
    // The total is at least 1 here, so the list is never empty: 60 gives just the minute, 75 gives
    // 1 and 15.
    if (minutes > 0)
        measures.emplace_back(icu::Formattable(static_cast<int64_t>(minutes)),
                              icu::MeasureUnit::createMinute(status), status);
    if (rest > 0)
        measures.emplace_back(icu::Formattable(static_cast<int64_t>(rest)),
                              icu::MeasureUnit::createSecond(status), status);
    icu::UnicodeString text;
    icu::FieldPosition position;
    format.formatMeasures(measures.data(), static_cast<int32_t>(measures.size()), text, position, status);
    // ICU calls do nothing once status holds a failure, so one check covers all the steps above;
    // 65 seconds then reads 1:05.
    if (U_FAILURE(status))
        return std::to_string(minutes) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace sorvik::DurationFormatting
