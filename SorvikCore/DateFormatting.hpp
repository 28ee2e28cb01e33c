// Dates as the explanations show them: the user's locale, no time of day.
#pragma once

#include "SorvikCore/Date.hpp"

#include <string>

namespace sorvik::DateFormatting {

// The locale's medium date style ("Jan 5, 2024" in English) in the local time zone; empty when
// the locale offers no formatter.
std::string abbreviated(Date date);

} // namespace sorvik::DateFormatting
