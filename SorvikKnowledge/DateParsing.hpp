// The dates inside knowledge packs: read from a calendar day ("2024-05-01") or an internet
// date-time with or without a fraction of a second, written as a UTC date-time without a fraction.
#pragma once

#include "SorvikCore/Date.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace sorvik::DateParsing {

// In order: a 10-character "yyyy-MM-dd" day (midnight UTC), "yyyy-MM-ddTHH:mm:ss.fff" followed by
// "Z" or an offset "+hh:mm"/"-hh:mm", the same without the fraction; none for any other text,
// including days and times that do not exist (month 13, 31 April, hour 24).
std::optional<Date> date(std::string_view text);

// "2024-05-01T12:00:00Z": UTC, the fraction of a second dropped.
std::string string(Date date);

// The calendar day in UTC, "2024-05-01".
std::string dayString(Date date);

} // namespace sorvik::DateParsing
