// Contrast read from pixels, as a person sees what was painted.
#pragma once

#include "Sorvik/Components/Contrast.hpp"

#include <QImage>
#include <algorithm>

namespace sorvik::testing {

// The strongest contrast a pixel of the area has with the backdrop: the core of the text or the
// line drawn there.
inline double strongestContrast(const QImage& image, const QRect& area, const QColor& backdrop) {
    double strongest = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            strongest = std::max(strongest, Contrast::ratio(image.pixelColor(x, y), backdrop));
    return strongest;
}

} // namespace sorvik::testing
