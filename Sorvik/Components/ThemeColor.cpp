/*
 * Tells light from dark by the lightness of the active window colour; exactly 0.5 counts as light.
 */
#include "Sorvik/Components/ThemeColor.hpp"

namespace sorvik {

Appearance appearanceOf(const QPalette& palette) {
    return palette.color(QPalette::Active, QPalette::Window).lightnessF() < 0.5 ? Appearance::dark
                                                                                : Appearance::light;
}

} // namespace sorvik
