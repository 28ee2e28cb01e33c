// Counts in words for the screens ("1 copy", "1,234 files"): the number grouped for the current
// locale, the words from the string table in the plural form the count takes.
#pragma once

#include <QString>
#include <cstdint>

namespace sorvik {

QString copyCountText(std::int64_t count);
QString fileCountText(std::int64_t count);
QString itemCountText(std::int64_t count);
QString unreadableItemsText(std::int64_t count);
// Always the plural wording: one source is still counted among "independent sources".
QString independentSourcesText(std::int64_t count);

} // namespace sorvik
