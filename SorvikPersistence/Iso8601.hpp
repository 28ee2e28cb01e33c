// Dates in the ISO 8601 internet form of the feedback file: "2025-01-31T08:00:00Z", UTC, whole
// seconds.
#pragma once

#include "SorvikCore/Date.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace sorvik::Iso8601 {

// Fractions of a second are dropped (towards the past).
std::string format(Date date);

// "yyyy-MM-ddTHH:mm:ss" with an optional fraction, then "Z" or an offset "+hh:mm" / "-hh:mm".
// None for any other text or a field out of range.
std::optional<Date> parse(std::string_view text);

} // namespace sorvik::Iso8601
