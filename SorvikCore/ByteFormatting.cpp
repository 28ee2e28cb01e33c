#include "SorvikCore/ByteFormatting.hpp"

#include <array>
#include <cmath>
#include <string_view>
#include <unicode/numberformatter.h>

namespace sorvik::ByteFormatting {

namespace {

struct Unit {
    std::string_view name;
    int fractionDigits;
};

constexpr std::array<Unit, 7> units{
    {{"bytes", 0}, {"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}, {"EB", 2}}};

std::string localized(double value, int fractionDigits) {
    UErrorCode status = U_ZERO_ERROR;
    const auto text = icu::number::NumberFormatter::withLocale(icu::Locale::getDefault())
                          .precision(icu::number::Precision::minMaxFraction(0, fractionDigits))
                          .formatDouble(value, status)
                          .toString(status);
    std::string out;
    if (U_FAILURE(status))
        return std::to_string(static_cast<long long>(value));
    text.toUTF8String(out);
    return out;
}

double rounded(double value, int fractionDigits) {
    const double scale = std::pow(10.0, fractionDigits);
    return std::round(value * scale) / scale;
}

} // namespace

std::string format(std::int64_t bytes) {
    if (bytes == 0)
        return "Zero KB";
    const double magnitude = std::fabs(static_cast<double>(bytes));
    const std::string sign = bytes < 0 ? "-" : "";
    if (magnitude == 1)
        return sign + "1 byte";

    std::size_t unit = 0;
    double value = magnitude;
    while (unit + 1 < units.size() && value >= 1000) {
        value /= 1000;
        ++unit;
    }
    // 999,999 bytes read better as "1 MB" than as "1,000 KB".
    if (unit + 1 < units.size() && rounded(value, units[unit].fractionDigits) >= 1000) {
        value /= 1000;
        ++unit;
    }
    return sign + localized(value, units[unit].fractionDigits) + " " + std::string(units[unit].name);
}

} // namespace sorvik::ByteFormatting
