#include "Sorvik/Components/CountText.hpp"

#include <QCoreApplication>
#include <QLocale>

namespace sorvik {

namespace {

QString translated(const char* english) {
    return QCoreApplication::translate("Sorvik", english);
}

// The singular text for one, else the grouped number followed by the plural suffix; both looked up
// by their English text.
QString countText(std::int64_t count, const char* singular, const char* pluralFormat) {
    if (count == 1)
        return translated(singular);
    return translated(pluralFormat).arg(QLocale().toString(static_cast<qlonglong>(count)));
}

} // namespace

QString copyCountText(std::int64_t count) {
    return countText(count, "1 copy", "%1 copies");
}

QString fileCountText(std::int64_t count) {
    return countText(count, "1 file", "%1 files");
}

QString itemCountText(std::int64_t count) {
    return countText(count, "1 item", "%1 items");
}

QString unreadableItemsText(std::int64_t count) {
    return countText(count, "1 item could not be read", "%1 items could not be read");
}

QString independentSourcesText(std::int64_t count) {
    return translated("%1 independent sources").arg(static_cast<qlonglong>(count));
}

} // namespace sorvik
