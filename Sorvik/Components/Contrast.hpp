// The contrast of two colours as WCAG 2 measures it, to choose a text colour that stays readable on
// a fill the theme or the data decides.
#pragma once

#include <QColor>
#include <initializer_list>

namespace sorvik::Contrast {

// Relative luminance of the colour's sRGB channels, its alpha ignored: 0 for black, 1 for white.
double relativeLuminance(const QColor& color);
// From 1 (the same luminance) to 21 (black on white), whichever of the two is lighter.
double ratio(const QColor& one, const QColor& other);
// The colour over the backdrop at its own alpha, as a painter leaves it; the backdrop is opaque.
QColor over(const QColor& color, const QColor& backdrop);
// The first of the choices that reaches `minimum` over the backdrop, as painted there; else black or
// white, whichever stands out more (never less than 4.5).
QColor firstReaching(double minimum, const QColor& backdrop, std::initializer_list<QColor> choices);

} // namespace sorvik::Contrast
