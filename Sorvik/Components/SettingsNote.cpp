/*
 * Builds a themed label with caption style and secondary colour, then turns wrapping on.
 */
#include "Sorvik/Components/SettingsNote.hpp"

#include "Sorvik/Components/Theme.hpp"

namespace sorvik {

SettingsNote::SettingsNote(const QString& text, QWidget* parent)
    : ThemedLabel(text, TextStyle::caption, Theme::secondaryLabel(), parent) {
    setWordWrap(true);
}

} // namespace sorvik
