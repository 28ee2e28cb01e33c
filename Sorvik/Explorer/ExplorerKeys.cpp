/*
 * Matches the keys with their exact modifiers, so Shift+Escape does not go up.
 */
#include "Sorvik/Explorer/ExplorerKeys.hpp"

namespace sorvik::ExplorerKeys {

bool goesUp(const QKeyEvent& event) {
    // Arrow keys can carry the keypad flag, which would spoil the comparisons below.
    const auto modifiers = event.modifiers() & ~Qt::KeypadModifier;
    switch (event.key()) {
    case Qt::Key_Escape:
    case Qt::Key_Backspace:
        return modifiers == Qt::NoModifier;
    case Qt::Key_Up:
        return modifiers == Qt::AltModifier;
    default:
        return false;
    }
}

} // namespace sorvik::ExplorerKeys
