#include "SorvikCore/SquarifiedTreemap.hpp"

#include <limits>

namespace sorvik::SquarifiedTreemap {

namespace {

// How far the least square tile of a row strays from a square: a row of the given total, smallest
// and largest area laid along a side of the given length. Infinite for a degenerate row.
double worst(double sum, double smallest, double largest, double side) {
    if (!(sum > 0) || !(side > 0) || !(smallest > 0))
        return std::numeric_limits<double>::infinity();
    const double side2 = side * side, sum2 = sum * sum;
    return std::max(sum2 / (side2 * smallest), side2 * largest / sum2);
}

// The end of the row that starts at `first`: items join while the row's worst ratio does not grow.
// Equal ratios, infinite ones included, still join, so a collapsed space takes all the rest.
std::size_t rowEnd(std::span<const double> areas, std::size_t first, double side, double& rowArea) {
    rowArea = areas[first];
    double smallest = areas[first], largest = areas[first];
    std::size_t end = first + 1;
    for (; end < areas.size(); ++end) {
        const double area = areas[end];
        const double current = worst(rowArea, smallest, largest, side);
        const double grown = worst(rowArea + area, std::min(smallest, area), std::max(largest, area), side);
        if (grown > current)
            break;
        rowArea += area;
        smallest = std::min(smallest, area);
        largest = std::max(largest, area);
    }
    return end;
}

double nonNegative(double value) {
    return value > 0 ? value : 0;
}

} // namespace

std::vector<Rect> place(std::span<const double> areas, Rect rect) {
    std::vector<Rect> rects;
    rects.reserve(areas.size());
    Rect free = rect;
    for (std::size_t first = 0; first < areas.size();) {
        const bool wide = free.width >= free.height;
        const double side = std::min(free.width, free.height);
        double rowArea = 0;
        const std::size_t end = rowEnd(areas, first, side, rowArea);
        const double thickness = side > 0 ? rowArea / side : 0;

        double offset = 0;
        for (std::size_t k = first; k < end; ++k) {
            const double length = thickness > 0 ? areas[k] / thickness : 0;
            // The last tile takes what is left of the side, so the row spans it despite rounding.
            const double shown = k + 1 == end ? side - offset : length;
            rects.push_back(wide ? Rect{free.x, free.y + offset, thickness, shown}
                                 : Rect{free.x + offset, free.y, shown, thickness});
            offset += length;
        }

        if (wide)
            free = {free.x + thickness, free.y, nonNegative(free.width - thickness), free.height};
        else
            free = {free.x, free.y + thickness, free.width, nonNegative(free.height - thickness)};
        first = end;
    }
    return rects;
}

} // namespace sorvik::SquarifiedTreemap
