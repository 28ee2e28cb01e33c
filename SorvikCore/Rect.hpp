// A rectangle of doubles: origin (x, y) and size (width, height), in the coordinates of its user.
#pragma once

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
        std::size_t seed = 0;
        for (const double value : {standard.x, standard.y, standard.width, standard.height})
            seed ^= std::hash<double>{}(value) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        return seed;
    }
};
