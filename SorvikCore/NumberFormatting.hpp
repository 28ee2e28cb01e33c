// Whole numbers as the screens show them: grouped for the user's locale ("1,234,567" in English, and
// in the C locale).
#pragma once

#include <cstdint>
#include <string>

namespace sorvik::NumberFormatting {

std::string grouped(std::int64_t value);

} // namespace sorvik::NumberFormatting
