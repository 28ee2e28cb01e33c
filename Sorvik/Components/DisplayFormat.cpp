/*
 * Most functions hand a value to a core formatter and convert the result to a QString, while
 * sentences go through the string table. Shortening a folder path is the one step with logic of
 * its own.
 */
#include "Sorvik/Components/DisplayFormat.hpp"

#include "Sorvik/Services/Localized.hpp"
#include "SorvikCore/ByteFormatting.hpp"
#include "SorvikCore/DateFormatting.hpp"
#include "SorvikCore/DurationFormatting.hpp"
#include "SorvikCore/NumberFormatting.hpp"
#include "SorvikCore/PathUtilities.hpp"

namespace sorvik::DisplayFormat {

QString bytes(std::int64_t bytes) {
    return QString::fromStdString(ByteFormatting::format(bytes));
}

QString count(std::int64_t count) {
    return QString::fromStdString(NumberFormatting::grouped(count));
}

QString folder(std::string_view path, std::string_view home) {
    const auto normal = PathUtilities::normalize(path);
    const auto slash = normal.rfind('/');
    // A path directly under the root, such as "/a.txt", or one without a slash gives "/".
    const auto parent = slash == 0 || slash == std::string::npos ? std::string("/") : normal.substr(0, slash);
    const auto normalHome = PathUtilities::normalize(home);
    // With home "/home/me", the parent "/home/me/Docs" becomes "~/Docs". A home of "/" is left
    // out, as cutting its one character would turn "/usr" into "~usr".
    if (!normalHome.empty() && normalHome != "/" && PathUtilities::isInsideExactly(parent, normalHome))
        return QString::fromStdString("~" + parent.substr(normalHome.size()));
    return QString::fromStdString(parent);
}

QString date(Date date) {
    return QString::fromStdString(DateFormatting::abbreviatedWithTime(date));
}

QString duration(double seconds) {
    return QString::fromStdString(DurationFormatting::minutesAndSeconds(seconds));
}

QString lowerBound(const QString& amount) {
    return text("At least %@", {amount.toStdString()});
}

QString text(std::string_view english, const std::vector<FormatArgument>& arguments) {
    return localized(english, arguments);
}

} // namespace sorvik::DisplayFormat
