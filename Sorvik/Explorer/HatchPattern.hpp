// The diagonal hatch laid over tiles of no known category and over groups of small items: white
// lines rising to the right at 45°, a fixed distance apart, covering the whole rectangle.
#pragma once

#include <QRectF>

class QPainter;

namespace sorvik::HatchPattern {

inline constexpr double spacing = 7;
inline constexpr double lineWidth = 1;

// Strokes the lines in white with the painter's own opacity and clip.
void draw(QPainter& painter, const QRectF& bounds);

} // namespace sorvik::HatchPattern
