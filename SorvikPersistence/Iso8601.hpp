// Dates in the ISO 8601 internet form of the feedback file: "2025-01-31T08:00:00Z", UTC, whole
// seconds.
#pragma once

#include "SorvikCore/Date.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace sorvik::Iso8601 {

// Fractions of a second are dropped (towards the past). None for a date outside the years 0000 to
// 9999, which the four digits of the year cannot hold.
std::optional<std::string> format(Date date);

// "yyyy-MM-ddTHH:mm:ss" with an optional fraction, then "Z" or an offset "+hh:mm" / "-hh:mm".
// None for any other text, a field out of range, or a moment that an offset moves out of the years
// 0000 to 9999: every date read can be formatted and read back.
std::optional<Date> parse(std::string_view text);

} // namespace sorvik::Iso8601
