/*
 * Picks a mode's English word and passes it through the localizer for display.
 */
#include "Sorvik/Controllers/ExplorerMode.hpp"

#include "Sorvik/Services/Localized.hpp"

namespace sorvik {

QString title(ExplorerMode mode) {
    const std::string_view english = mode == ExplorerMode::map ? "Map" : "List";
    return localized(english);
}

} // namespace sorvik
