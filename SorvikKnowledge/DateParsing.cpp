/*
 * Reads and writes the dates of knowledge packs by plain integer arithmetic, without the C
 * library's time zone or locale. The reading helpers share one cursor, `at`, which moves past what
 * each accepts; a failed step may leave it moved, so the callers give up at the first failure.
 * Days are counted from 1970 by daysFromCivil, and the writers go back through civilFromDays.
 * Writing first clamps the date to whole seconds in years 1 to 9999, which keeps the year at four
 * digits.
 */
#include "SorvikKnowledge/DateParsing.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace sorvik::DateParsing {

namespace {

constexpr std::int64_t secondsPerDay = 86'400;
// Years 1 to 9999, the years a four-digit text can spell; dates outside are written clamped.
constexpr double firstUnixSecond = -62'135'596'800.0;
constexpr double lastUnixSecond = 253'402'300'799.0;

struct CivilDay {
    std::int64_t year;
    int month;
    int day;
};

bool isLeap(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, since it indexes the table; day() checks that before it calls.
int daysInMonth(std::int64_t year, int month) {
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : lengths[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian day (H. Hinnant's algorithm).
std::int64_t daysFromCivil(CivilDay civil) {
    // The year is counted from March, so that a leap day comes last in it: 2024-02-29 belongs to
    // year 2023 here.
    const std::int64_t year = civil.month <= 2 ? civil.year - 1 : civil.year;
    // Eras are 400 years long. Taking 399 off a negative year makes the truncating division round
    // down, so yearOfEra stays within 0 to 399.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    // March is month 0. For 1 May the month is 2, and (153 * 2 + 2) / 5 = 61, the days of March
    // and April together.
    const std::int64_t dayOfYear = (153 * (civil.month + (civil.month > 2 ? -3 : 9)) + 2) / 5 + civil.day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era has 146,097 days, and 719,468 days lie between 0000-03-01 and 1970-01-01.
    return era * 146'097 + dayOfEra - 719'468;
}

// The inverse of daysFromCivil: the same shift, eras and March-based year, taken apart in the
// opposite order.
CivilDay civilFromDays(std::int64_t days) {
    days += 719'468;
    const std::int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
    const std::int64_t dayOfEra = days - era * 146'097;
    // The leap days are taken out before dividing by 365; otherwise the last day of a leap year
    // would count as the first day of the next.
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Undoes the month formula: day 61 gives (305 + 2) / 153 = 2, which is May, and 61 - 61 + 1
    // makes it the 1st.
    const std::int64_t shifted = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
    const int month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
    // January and February end the March-based year, so they belong to the next calendar year.
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// Reads exactly `count` ASCII digits at `at`, advancing past them.
std::optional<int> digits(std::string_view text, std::size_t& at, std::size_t count) {
    // Checked before reading, so a short text fails here and the loop stays inside it.
    if (at + count > text.size())
        return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    at += count;
    return value;
}

// Moves the cursor only on a match, which lets zone() try "Z", "+" and "-" in turn at the same
// place.
bool literal(std::string_view text, std::size_t& at, char expected) {
    if (at >= text.size() || text[at] != expected)
        return false;
    ++at;
    return true;
}

// "yyyy-MM-dd" at `at`, as days since 1970.
std::optional<std::int64_t> day(std::string_view text, std::size_t& at) {
    const auto year = digits(text, at, 4);
    if (!year || !literal(text, at, '-'))
        return std::nullopt;
    const auto month = digits(text, at, 2);
    if (!month || *month < 1 || *month > 12 || !literal(text, at, '-'))
        return std::nullopt;
    const auto dayOfMonth = digits(text, at, 2);
    // The length of the month depends on the year just read: 2023-02-29 is refused, 2024-02-29
    // accepted.
    if (!dayOfMonth || *dayOfMonth < 1 || *dayOfMonth > daysInMonth(*year, *month))
        return std::nullopt;
    return daysFromCivil({*year, *month, *dayOfMonth});
}

// "HH:mm" or "HH:mm:ss" at `at`, as seconds into the day.
std::optional<std::int64_t> clock(std::string_view text, std::size_t& at, bool withSeconds) {
    const auto hours = digits(text, at, 2);
    if (!hours || *hours > 23 || !literal(text, at, ':'))
        return std::nullopt;
    const auto minutes = digits(text, at, 2);
    if (!minutes || *minutes > 59)
        return std::nullopt;
    std::int64_t seconds = 0;
    if (withSeconds) {
        const auto read = literal(text, at, ':') ? digits(text, at, 2) : std::nullopt;
        // A leap second, written as 60, is refused.
        if (!read || *read > 59)
            return std::nullopt;
        seconds = *read;
    }
    return *hours * 3600 + *minutes * 60 + seconds;
}

// No point at all means a fraction of zero, but a point must be followed by a digit: "12:00:00.Z"
// is refused.
std::optional<double> fraction(std::string_view text, std::size_t& at) {
    if (!literal(text, at, '.'))
        return 0.0;
    double value = 0;
    double scale = 0.1;
    const std::size_t start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        // Each digit weighs a tenth of the one before: ".25" adds 0.2 and then 0.05. The number of
        // digits is not limited.
        value += (text[at] - '0') * scale;
        scale /= 10;
        ++at;
    }
    if (at == start)
        return std::nullopt;
    return value;
}

// "Z" or "+hh:mm"/"-hh:mm", as seconds east of UTC.
std::optional<std::int64_t> zone(std::string_view text, std::size_t& at) {
    if (literal(text, at, 'Z'))
        return 0;
    const bool east = literal(text, at, '+');
    if (!east && !literal(text, at, '-'))
        return std::nullopt;
    const auto offset = clock(text, at, false);
    if (!offset)
        return std::nullopt;
    return east ? *offset : -*offset;
}

std::optional<Date> dateTime(std::string_view text) {
    std::size_t at = 0;
    const auto days = day(text, at);
    if (!days || !literal(text, at, 'T'))
        return std::nullopt;
    const auto seconds = clock(text, at, true);
    if (!seconds)
        return std::nullopt;
    const auto fractionOfSecond = fraction(text, at);
    if (!fractionOfSecond)
        return std::nullopt;
    const auto offset = zone(text, at);
    // Requires the end of the text, so trailing characters make the date invalid.
    if (!offset || at != text.size())
        return std::nullopt;
    // The offset is subtracted to reach UTC: 12:00:00+02:00 is 43,200 - 7,200 = 36,000 seconds, or
    // 10:00.
    const auto whole = *days * secondsPerDay + *seconds - *offset;
    return Date::fromUnixSeconds(static_cast<double>(whole) + *fractionOfSecond);
}

// The whole UTC second of the date and its day, clamped to the four-digit years.
std::int64_t wholeUnixSeconds(Date date) {
    const double unix = date.unixSeconds();
    // Written as a negation so that NaN, which fails each comparison, ends here as well and never
    // reaches the integer cast.
    if (!(unix >= firstUnixSecond))
        return static_cast<std::int64_t>(firstUnixSecond);
    if (unix > lastUnixSecond)
        return static_cast<std::int64_t>(lastUnixSecond);
    // Floor and not truncation: half a second before 1970 belongs to second -1, not to second 0.
    return static_cast<std::int64_t>(std::floor(unix));
}

std::int64_t floorDiv(std::int64_t value, std::int64_t divisor) {
    // Division truncates toward zero, so a negative value with a remainder needs one less: -1 /
    // 86,400 gives 0 and is corrected to -1.
    const auto quotient = value / divisor;
    return quotient * divisor > value ? quotient - 1 : quotient;
}

std::string dayText(std::int64_t days) {
    const auto civil = civilFromDays(days);
    char text[48]; // room for any 64-bit year
    std::snprintf(text, sizeof text, "%04lld-%02d-%02d", static_cast<long long>(civil.year), civil.month,
                  civil.day);
    return text;
}

} // namespace

std::optional<Date> date(std::string_view text) {
    if (text.size() == 10) {
        std::size_t at = 0;
        // A 10-character text that is no day falls through to dateTime, which starts with a cursor
        // of its own.
        if (const auto days = day(text, at))
            return Date::fromUnixSeconds(static_cast<double>(*days * secondsPerDay));
    }
    return dateTime(text);
}

std::string string(Date date) {
    const auto unix = wholeUnixSeconds(date);
    const auto days = floorDiv(unix, secondsPerDay);
    // Never negative, because the day was rounded down: second -1 is day -1 and second 86,399,
    // written 1969-12-31T23:59:59Z.
    const auto second = unix - days * secondsPerDay;
    char time[16];
    std::snprintf(time, sizeof time, "T%02d:%02d:%02dZ", static_cast<int>(second / 3600),
                  static_cast<int>(second / 60 % 60), static_cast<int>(second % 60));
    return dayText(days) + time;
}

std::string dayString(Date date) {
    return dayText(floorDiv(wholeUnixSeconds(date), secondsPerDay));
}

} // namespace sorvik::DateParsing
