// The figures and sentences of the scan and overview screens: bytes, counts, dates and durations
// for the current locale, and English sentences that serve as their own keys in the string table.
#pragma once

#include "SorvikCore/Date.hpp"
#include "SorvikCore/L10n.hpp"

#include <QString>
#include <cstdint>
#include <string_view>
#include <vector>

namespace sorvik::DisplayFormat {

// File-style byte count, zero spelled out.
QString bytes(std::int64_t bytes);
// Grouped for the locale.
QString count(std::int64_t count);
// A figure that leaves out what could not be read: "At least 4 KB".
QString lowerBound(const QString& amount);
// Abbreviated date with a short time.
QString date(Date date);
// The folder that holds the path, the home folder and what lies below it starting "~".
QString folder(std::string_view path, std::string_view home);
// Minutes and seconds only, abbreviated, no fraction.
QString duration(double seconds);
// The sentence looked up by its English text and filled with the arguments ("%@", "%ld", "%%").
QString text(std::string_view english, const std::vector<FormatArgument>& arguments = {});

} // namespace sorvik::DisplayFormat
