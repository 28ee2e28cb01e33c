/*
 * Supplies the shared colours as pairs of a light and a dark variant. Category and safety colours
 * are computed on each call from tone tables indexed by the enum's value, so a table's rows must
 * stay in the order of its enum. The other colours are function-local statics, handed out by
 * reference.
 */
#include "Sorvik/Components/Theme.hpp"

#include <algorithm>
#include <array>

namespace sorvik::Theme {

namespace {

// Qt takes the hue as a fraction of the circle, so 222 degrees is passed as about 0.617.
QColor hsb(double hueDegrees, double saturation, double brightness, double alpha = 1) {
    return QColor::fromHsvF(static_cast<float>(hueDegrees / 360), static_cast<float>(saturation),
                            static_cast<float>(brightness), static_cast<float>(alpha));
}

QColor white(double alpha) {
    return QColor::fromRgbF(1, 1, 1, static_cast<float>(alpha));
}

QColor black(double alpha) {
    return QColor::fromRgbF(0, 0, 0, static_cast<float>(alpha));
}

// Hue in degrees, saturation and the offset from the base brightness, in category order.
struct CategoryTone {
    double hue;
    double saturation;
    double brightness;
};

constexpr std::array<CategoryTone, 21> categoryTones{{
    {222, 0.25, 0},    {222, 0.2, 0.06}, {186, 0.55, 0}, {170, 0.45, 0},    {186, 0.45, 0.06},
    {170, 0.4, 0.07},  {212, 0.55, 0},   {32, 0.62, 0},  {258, 0.45, 0},    {258, 0.38, 0.07},
    {272, 0.4, 0.04},  {20, 0.4, -0.04}, {338, 0.45, 0}, {44, 0.55, 0.02},  {350, 0.38, 0.05},
    {52, 0.6, 0.02},   {32, 0.52, 0.06}, {220, 0.06, 0}, {330, 0.32, 0.03}, {120, 0.1, 0},
    {220, 0.03, 0.04},
}};
// Stops the build when a category is added without a tone; two rows in the wrong order would still
// compile.
static_assert(categoryTones.size() == fileCategoryTable.allCases().size());

// Hue, then saturation and brightness of the light and of the dark variant, in strictness order.
struct SafetyTone {
    double hue;
    double lightSaturation;
    double lightBrightness;
    double darkSaturation;
    double darkBrightness;
};

// The level's raw value is the index, so a new level needs its row at that same position.
constexpr std::array<SafetyTone, 6> safetyTones{{
    {142, 0.7, 0.55, 0.55, 0.78},
    {170, 0.75, 0.5, 0.55, 0.78},
    {40, 0.9, 0.62, 0.7, 0.9},
    {220, 0.08, 0.45, 0.08, 0.72},
    {18, 0.85, 0.72, 0.65, 0.95},
    {250, 0.45, 0.55, 0.35, 0.85},
}};

} // namespace

// Brightness is an offset from 0.8 in light and 0.62 in dark, and dark gives up 0.05 of
// saturation. The first row, {222, 0.25, 0}, becomes 0.25 and 0.8 in light, 0.2 and 0.62 in dark;
// the last, with saturation 0.03, stops at 0 instead of -0.02.
ThemeColor categoryColor(FileCategory category) {
    const auto& tone = categoryTones[static_cast<std::size_t>(category)];
    return {hsb(tone.hue, tone.saturation, 0.8 + tone.brightness),
            hsb(tone.hue, std::max(tone.saturation - 0.05, 0.0), tone.brightness + 0.62)};
}

ThemeColor safetyColor(SafetyLevel level) {
    const auto& tone = safetyTones[rawValue(level)];
    return {hsb(tone.hue, tone.lightSaturation, tone.lightBrightness),
            hsb(tone.hue, tone.darkSaturation, tone.darkBrightness)};
}

const ThemeColor& canvasBackground() {
    static const ThemeColor color{hsb(220, 0.03, 0.965), hsb(222, 0.12, 0.13)};
    return color;
}

// Both variants are translucent white, so the card's final tone depends on what is painted beneath
// it.
const ThemeColor& cardBackground() {
    static const ThemeColor color{white(0.72), white(0.06)};
    return color;
}

const ThemeColor& cardBorder() {
    static const ThemeColor color{black(0.07), white(0.09)};
    return color;
}

const ThemeColor& secondaryLabel() {
    // Strong enough for small text: 4.5:1 on a card and on the canvas, in both variants.
    static const ThemeColor color{black(0.55), white(0.55)};
    return color;
}

const ThemeColor& tertiaryLabel() {
    static const ThemeColor color{black(0.26), white(0.25)};
    return color;
}

const ThemeColor& warning() {
    static const ThemeColor color{QColor(255, 149, 0), QColor(255, 159, 10)};
    return color;
}

const ThemeColor& success() {
    static const ThemeColor color{QColor(40, 167, 69), QColor(50, 215, 75)};
    return color;
}

const ThemeColor& material() {
    static const ThemeColor color{white(0.94), hsb(222, 0.08, 0.24, 0.94)};
    return color;
}

const ThemeColor& pink() {
    static const ThemeColor color{QColor(255, 112, 150), QColor(255, 122, 160)};
    return color;
}

const ThemeColor& pinkDeep() {
    static const ThemeColor color{QColor(255, 45, 85), QColor(255, 55, 95)};
    return color;
}

} // namespace sorvik::Theme
