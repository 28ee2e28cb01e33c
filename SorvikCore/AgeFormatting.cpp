/*
 * Turns the time between two dates into whole days and then into words. Both functions go through
 * signedDays, which makes extreme or invalid dates safe to convert; a date in the future counts as
 * less than a day old.
 */
#include "SorvikCore/AgeFormatting.hpp"

#include "SorvikCore/L10n.hpp"

#include <algorithm>
#include <cmath>

namespace sorvik::AgeFormatting {

namespace {

// Dates read from outside may be absurd; the conversion to an integer must stay defined for them.
std::int64_t signedDays(Date date, Date now) {
    // Far inside the range of int64_t, since converting a double outside it is undefined.
    constexpr double limit = 1e15;
    const double days = now.secondsSince(date) / 86400.0;
    // Tested first, because clamp would hand NaN on to the conversion.
    if (std::isnan(days))
        return 0;
    return static_cast<std::int64_t>(std::clamp(days, -limit, limit));
}

} // namespace

std::int64_t wholeDays(Date date, Date now) {
    return std::max<std::int64_t>(signedDays(date, now), 0);
}

std::string describe(Date date, Date now) {
    const auto days = signedDays(date, now);
    if (days <= 0)
        return L10n::string("age.today", "less than a day");
    if (days == 1)
        return L10n::string("age.oneDay", "1 day");
    if (days < 60)
        return L10n::format("age.days", "%ld days", {days});
    // 60 days give 2 months and 729 give 24; from 730 it is 2 years. The limits keep "1 months"
    // and "1 years" from appearing.
    if (days < 730)
        return L10n::format("age.months", "%ld months", {days / 30});
    return L10n::format("age.years", "%ld years", {days / 365});
}

} // namespace sorvik::AgeFormatting
