/*
 * Turns dates into ISO 8601 text and back, reading the fields by hand and leaving the calendar
 * arithmetic to the C library's UTC functions. The reading helpers share one position in the text
 * and move it past what they accept, so they must be called in the order of the text. The first
 * field that fails ends the whole parse, and text left over at the end fails it too.
 */
#include "SorvikPersistence/Iso8601.hpp"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace sorvik::Iso8601 {

namespace {

// The moments a four-digit year can hold, in Unix seconds: from 0000-01-01T00:00:00Z up to, but
// not including, 10000-01-01T00:00:00Z.
constexpr double firstUnixSecond = -62167219200;
constexpr double endUnixSecond = 253402300800;

bool isWritable(double unix) {
    return unix >= firstUnixSecond && unix < endUnixSecond; // false for NaN too
}

// Reads `count` digits at `at`, moving past them.
std::optional<int> digits(std::string_view text, std::size_t& at, std::size_t count) {
    if (at + count > text.size())
        return std::nullopt;
    int value = 0;
    for (std::size_t end = at + count; at < end; ++at) {
        if (text[at] < '0' || text[at] > '9')
            return std::nullopt;
        value = value * 10 + (text[at] - '0');
    }
    return value;
}

bool expect(std::string_view text, std::size_t& at, char wanted) {
    if (at >= text.size() || text[at] != wanted)
        return false;
    ++at;
    return true;
}

int daysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2000 is a leap year and 1900 is not, so 1900-02-29 is refused.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// Seconds east of UTC, or none.
std::optional<int> offset(std::string_view text, std::size_t& at) {
    if (expect(text, at, 'Z'))
        return 0;
    if (at >= text.size() || (text[at] != '+' && text[at] != '-'))
        return std::nullopt;
    const int sign = text[at++] == '-' ? -1 : 1;
    const auto hours = digits(text, at, 2);
    if (!hours || !expect(text, at, ':'))
        return std::nullopt;
    const auto minutes = digits(text, at, 2);
    if (!minutes || *hours > 23 || *minutes > 59)
        return std::nullopt;
    // "+02:00" gives 7200 and "-00:30" gives -1800; parse subtracts this to reach UTC.
    return sign * (*hours * 3600 + *minutes * 60);
}

// The calendar fields up to the seconds, each checked as soon as it is read.
std::optional<std::tm> dateAndTime(std::string_view text, std::size_t& at) {
    std::tm parts{};
    const auto year = digits(text, at, 4);
    if (!year || !expect(text, at, '-'))
        return std::nullopt;
    const auto month = digits(text, at, 2);
    if (!month || *month < 1 || *month > 12 || !expect(text, at, '-'))
        return std::nullopt;
    const auto day = digits(text, at, 2);
    // The month must have passed its check by now, since daysInMonth uses it as an index into its
    // table.
    if (!day || *day < 1 || *day > daysInMonth(*year, *month) || !expect(text, at, 'T'))
        return std::nullopt;
    const auto hour = digits(text, at, 2);
    if (!hour || *hour > 23 || !expect(text, at, ':'))
        return std::nullopt;
    const auto minute = digits(text, at, 2);
    if (!minute || *minute > 59 || !expect(text, at, ':'))
        return std::nullopt;
    const auto second = digits(text, at, 2);
    // A leap second, written as 60, is refused.
    if (!second || *second > 59)
        return std::nullopt;
    // std::tm counts years from 1900 and months from 0: 2025-01 is stored as 125 and 0.
    parts.tm_year = *year - 1900;
    parts.tm_mon = *month - 1;
    parts.tm_mday = *day;
    parts.tm_hour = *hour;
    parts.tm_min = *minute;
    parts.tm_sec = *second;
    return parts;
}

} // namespace

std::optional<std::string> format(Date date) {
    // Rounds down rather than towards zero: -0.5 becomes -1, which is 1969-12-31T23:59:59Z.
    const auto whole = std::floor(date.unixSeconds());
    if (!isWritable(whole))
        return std::nullopt;
    // Only after the range check, as converting NaN or a value too large for time_t is undefined.
    const auto seconds = static_cast<std::time_t>(whole);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    // strftime's %Y would not pad a year before 1000 to four digits.
    char text[80]; // room for any int in every field, which the compiler checks
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

std::optional<Date> parse(std::string_view text) {
    std::size_t at = 0;
    auto parts = dateAndTime(text, at);
    if (!parts)
        return std::nullopt;
    double fraction = 0;
    if (expect(text, at, '.')) {
        const auto start = at;
        // Each digit weighs a tenth of the one before: ".25" adds 2 * 0.1 and 5 * 0.01.
        for (double scale = 0.1; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, scale /= 10)
            fraction += (text[at] - '0') * scale;
        // A point needs at least one digit after it.
        if (at == start)
            return std::nullopt;
    }
    const auto east = offset(text, at);
    if (!east || at != text.size())
        return std::nullopt;
    // timegm takes the fields as UTC whatever the local time zone, where mktime would apply that
    // zone.
    const auto unix = static_cast<double>(timegm(&*parts)) - *east + fraction;
    // Checked once the offset is applied: 0000-01-01T00:00:00+01:00 has valid fields but falls an
    // hour before the first second allowed.
    if (!isWritable(unix))
        return std::nullopt;
    return Date::fromUnixSeconds(unix);
}

} // namespace sorvik::Iso8601
