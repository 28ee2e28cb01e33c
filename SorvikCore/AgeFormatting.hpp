// Words the age of an item ("3 months") for explanations.
#pragma once

#include "SorvikCore/Date.hpp"

#include <cstdint>
#include <string>

namespace sorvik::AgeFormatting {

// Whole days from date to now, truncated toward zero; never negative.
std::int64_t wholeDays(Date date, Date now);

std::string describe(Date date, Date now);

} // namespace sorvik::AgeFormatting
