/*
 * Builds the font of a text style by scaling the application's font, using the style's enum
 * position as the index into the scale table.
 */
#include "Sorvik/Components/TextStyle.hpp"

#include <QApplication>
#include <algorithm>
#include <array>

namespace sorvik {

namespace {

// Sizes relative to the body text, which is the application's font.
constexpr std::array<double, 10> scales{26.0 / 13, 22.0 / 13, 17.0 / 13, 15.0 / 13, 1,
                                        1,         12.0 / 13, 11.0 / 13, 10.0 / 13, 10.0 / 13};

} // namespace

QFont textFont(TextStyle style, QFont::Weight weight) {
    QFont result = QApplication::font();
    const double scale = scales[static_cast<std::size_t>(style)];
    // A font sized in pixels reports a point size of -1, so its pixel size is scaled instead,
    // rounded to the nearest and at least 1.
    if (result.pointSizeF() > 0)
        result.setPointSizeF(result.pointSizeF() * scale);
    else
        result.setPixelSize(std::max(1, static_cast<int>(result.pixelSize() * scale + 0.5)));
    result.setWeight(style == TextStyle::headline ? std::max(weight, QFont::DemiBold) : weight);
    return result;
}

} // namespace sorvik
