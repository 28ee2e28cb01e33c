// A colour with a light and a dark variant, chosen by the appearance of the widget that draws it.
#pragma once

#include <QColor>
#include <QPalette>

namespace sorvik {

enum class Appearance { light, dark };

// Dark when the palette's window colour is dark: the desktop's theme decides, high contrast included.
Appearance appearanceOf(const QPalette& palette);

struct ThemeColor {
    QColor light;
    QColor dark;

    QColor resolved(Appearance appearance) const { return appearance == Appearance::dark ? dark : light; }
    QColor resolved(const QPalette& palette) const { return resolved(appearanceOf(palette)); }

    bool operator==(const ThemeColor&) const = default;
};

} // namespace sorvik
