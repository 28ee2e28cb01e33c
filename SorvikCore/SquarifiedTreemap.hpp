// Lays out weighted items as tiles whose areas are proportional to their weights: rows along the
// shorter side of the space left, each grown while that keeps its worst tile no less square.
#pragma once

#include "SorvikCore/Rect.hpp"
#include "SorvikCore/TreemapTile.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace sorvik::SquarifiedTreemap {

// The rectangles of the given areas, in the same order. The areas are sorted largest first and
// not negative; `rect` has a positive width and height.
std::vector<Rect> place(std::span<const double> areas, Rect rect);

// One tile per item whose weight is positive and finite, largest weight first (equal weights keep
// their input order). Identifiers need not be unique. Empty when nothing is left or the rectangle
// has no area.
template <class Id>
std::vector<TreemapTile<Id>> layout(const std::vector<std::pair<Id, double>>& items, Rect rect) {
    std::vector<std::size_t> order;
    order.reserve(items.size());
    for (std::size_t index = 0; index < items.size(); ++index)
        if (items[index].second > 0 && std::isfinite(items[index].second))
            order.push_back(index);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return items[a].second > items[b].second; });
    if (order.empty() || !(rect.width > 0) || !(rect.height > 0))
        return {};

    double total = 0;
    for (const auto index : order)
        total += items[index].second;
    const double rectArea = rect.width * rect.height;
    std::vector<double> areas;
    areas.reserve(order.size());
    for (const auto index : order)
        areas.push_back(items[index].second / total * rectArea);

    const auto rects = place(areas, rect);
    std::vector<TreemapTile<Id>> tiles;
    tiles.reserve(order.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        tiles.push_back({items[order[k]].first, rects[k], items[order[k]].second});
    return tiles;
}

} // namespace sorvik::SquarifiedTreemap
