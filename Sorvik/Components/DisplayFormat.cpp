#include "Sorvik/Components/DisplayFormat.hpp"

#include "Sorvik/Services/Localized.hpp"
#include "SorvikCore/ByteFormatting.hpp"
#include "SorvikCore/DateFormatting.hpp"
#include "SorvikCore/DurationFormatting.hpp"
#include "SorvikCore/NumberFormatting.hpp"

namespace sorvik::DisplayFormat {

QString bytes(std::int64_t bytes) {
    return QString::fromStdString(ByteFormatting::format(bytes));
}

QString count(std::int64_t count) {
    return QString::fromStdString(NumberFormatting::grouped(count));
}

QString date(Date date) {
    return QString::fromStdString(DateFormatting::abbreviatedWithTime(date));
}

QString duration(double seconds) {
    return QString::fromStdString(DurationFormatting::minutesAndSeconds(seconds));
}

QString text(std::string_view english, const std::vector<FormatArgument>& arguments) {
    return localized(english, arguments);
}

} // namespace sorvik::DisplayFormat
