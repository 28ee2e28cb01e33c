#include "SorvikCore/ByteFormatting.hpp"

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <unicode/numberformatter.h>

namespace sorvik::ByteFormatting {

namespace {

struct Unit {
    std::string_view name;
    int fractionDigits;
};

constexpr int maximumFractionDigits = 2;

constexpr std::array<Unit, 7> units{
    {{"bytes", 0}, {"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}, {"EB", 2}}};

// ICU builds a formatter's whole machinery for each one it is asked for, many times the cost of
// formatting a number; a screen formats hundreds of sizes at a time. Each thread keeps one formatter
// per number of fraction digits and makes them again only when the default locale changes.
const icu::number::LocalizedNumberFormatter& formatter(int fractionDigits) {
    struct Formatters {
        std::optional<std::string> locale;
        std::array<icu::number::LocalizedNumberFormatter, maximumFractionDigits + 1> byDigits;
    };
    thread_local Formatters made;
    const auto& locale = icu::Locale::getDefault();
    if (made.locale != locale.getName()) {
        made.locale = locale.getName();
        for (int digits = 0; digits <= maximumFractionDigits; ++digits)
            made.byDigits[static_cast<std::size_t>(digits)] =
                icu::number::NumberFormatter::withLocale(locale).precision(
                    icu::number::Precision::minMaxFraction(0, digits));
    }
    return made.byDigits[static_cast<std::size_t>(fractionDigits)];
}

std::string localized(double value, int fractionDigits) {
    UErrorCode status = U_ZERO_ERROR;
    const auto text = formatter(fractionDigits).formatDouble(value, status).toString(status);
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
        return "0 bytes";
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
