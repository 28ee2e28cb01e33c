// The diagonal hatch laid over tiles of no known category and over groups of small items: white
// lines rising to the right at 45°, a fixed distance apart, covering the whole shape.
#pragma once

#include <QBrush>

class QPainter;
class QPainterPath;

namespace sorvik::HatchPattern {

inline constexpr double spacing = 7;
inline constexpr double lineWidth = 1;

// The lines as a texture that repeats every `spacing` points from the painter's origin, so that
// x + y is a multiple of `spacing` along every line; drawn for a device of this pixel ratio.
QBrush brush(qreal devicePixelRatio);

// Fills the shape with the lines in white, with the painter's own opacity. One textured fill
// instead of a clipped stroke per line: the hatch of a large tile otherwise costs more than the
// rest of the map.
void fill(QPainter& painter, const QPainterPath& shape);

} // namespace sorvik::HatchPattern
