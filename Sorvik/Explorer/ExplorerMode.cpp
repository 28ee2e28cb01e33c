/*
 * Turns a mode into its localized title, treating every mode but map as the list.
 */
#include "Sorvik/Explorer/ExplorerMode.hpp"

#include "SorvikCore/L10n.hpp"

namespace sorvik {

QString title(ExplorerMode mode) {
    const std::string_view english = mode == ExplorerMode::map ? "Map" : "List";
    return QString::fromStdString(L10n::string(english, english));
}

} // namespace sorvik
