// Words a span of time in minutes and seconds ("1 min, 15 sec"): abbreviated units of the user's
// locale, no hours, zero units left out, no fraction of a second.
#pragma once

#include <string>

namespace sorvik::DurationFormatting {

// Whole seconds, cut toward zero; under a second, and a negative or not-a-number span, reads as
// "less than a second".
std::string minutesAndSeconds(double seconds);

} // namespace sorvik::DurationFormatting
