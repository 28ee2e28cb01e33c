// Dates as the screens show them, in the user's locale and local time zone.
#pragma once

#include "SorvikCore/Date.hpp"

#include <string>

namespace sorvik::DateFormatting {

// The locale's medium date style ("Jan 5, 2024" in English) in the local time zone; empty when
// the locale offers no formatter.
std::string abbreviated(Date date);
// The medium date with the locale's short time ("Jan 5, 2024, 12:00 PM" in English).
std::string abbreviatedWithTime(Date date);

} // namespace sorvik::DateFormatting
