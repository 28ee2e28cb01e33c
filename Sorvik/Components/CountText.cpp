/*
 * The functions supply English wordings that double as lookup keys, and the shared helper passes
 * the count twice: as a number to choose the plural form and as grouped text to fill the
 * placeholder.
 */
#include "Sorvik/Components/CountText.hpp"

#include "Sorvik/Services/Localized.hpp"
#include "SorvikCore/NumberFormatting.hpp"

namespace sorvik {

namespace {

// The number grouped for the current locale, in the text's form for the count.
QString countText(std::int64_t count, std::string_view one, std::string_view other) {
    return localizedPlural(count, one, other, {NumberFormatting::grouped(count)});
}

} // namespace

QString copyCountText(std::int64_t count) {
    return countText(count, "%@ copy", "%@ copies");
}

QString fileCountText(std::int64_t count) {
    return countText(count, "%@ file", "%@ files");
}

QString itemCountText(std::int64_t count) {
    return countText(count, "%@ item", "%@ items");
}

QString unreadableItemsText(std::int64_t count) {
    return countText(count, "%@ item could not be read", "%@ items could not be read");
}

QString independentSourcesText(std::int64_t count) {
    // The count goes in as an integer to match "%ld", where the other texts take a formatted
    // string for "%@".
    return localized("%ld independent sources", {count});
}

} // namespace sorvik
