// A rectangle of doubles: origin (x, y) and size (width, height), in the coordinates of its user.
#pragma once

#include "SorvikCore/HashCombine.hpp"

#include <cstddef>
#include <functional>

namespace sorvik {

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    // The same rectangle with non-negative width and height: a negative extent moves the origin.
    Rect standardized() const {
        Rect result = *this;
        if (result.width < 0) {
            result.x += result.width;
            result.width = -result.width;
        }
        if (result.height < 0) {
            result.y += result.height;
            result.height = -result.height;
        }
        return result;
    }

    bool operator==(const Rect&) const = default;
};

} // namespace sorvik

template <> struct std::hash<sorvik::Rect> {
    std::size_t operator()(const sorvik::Rect& rect) const noexcept {
        const auto standard = rect.standardized();
        return sorvik::hashValues(standard.x, standard.y, standard.width, standard.height);
    }
};
