/*
 * Colours are turned into luminances, luminances into a ratio, and the ratio decides which text
 * colour is taken for a backdrop. The functions keep no state.
 */
#include "Sorvik/Components/Contrast.hpp"

#include <algorithm>
#include <cmath>

namespace sorvik::Contrast {

namespace {

// Undoes the sRGB curve for a channel from 0 to 1, since luminance weights apply to linear light.
double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

double relativeLuminance(const QColor& color) {
    const auto rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double ratio(const QColor& one, const QColor& other) {
    const double first = relativeLuminance(one);
    const double second = relativeLuminance(other);
    // The 0.05 keeps the divisor above zero: white on black is 1.05 / 0.05 = 21.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor over(const QColor& color, const QColor& backdrop) {
    const auto top = color.toRgb();
    const auto under = backdrop.toRgb();
    const double alpha = top.alphaF();
    const auto mix = [&](double a, double b) { return static_cast<float>(a * alpha + b * (1 - alpha)); };
    return QColor::fromRgbF(mix(top.redF(), under.redF()), mix(top.greenF(), under.greenF()),
                            mix(top.blueF(), under.blueF()));
}

QColor firstReaching(double minimum, const QColor& backdrop, std::initializer_list<QColor> choices) {
    for (const auto& choice : choices)
        if (const auto painted = over(choice, backdrop); ratio(painted, backdrop) >= minimum)
            return painted;
    // The ratios of white and black to one backdrop multiply to 21, so the larger is at least
    // about 4.58. A higher minimum may therefore stay unmet here.
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    return ratio(white, backdrop) >= ratio(black, backdrop) ? white : black;
}

} // namespace sorvik::Contrast
