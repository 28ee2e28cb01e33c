/*
 * Checks a layout that divides a rectangle into tiles whose areas are proportional to their
 * weights. Usable items are taken from heaviest to lightest and grouped into rows along the
 * shorter side of the free space, a row growing while that makes its tiles squarer. The tests pin
 * exact positions for known weights, then the general properties: full coverage, no overlap,
 * stable order and an empty result for unusable input.
 */
#include "SorvikCore/SquarifiedTreemap.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <unordered_set>

namespace sorvik {
namespace {

using Items = std::vector<std::pair<std::string, double>>;

// Allows for rounding in divisions such as 7/3; checks that need bit equality use EXPECT_EQ
// instead.
constexpr double tolerance = 1e-9;

void expectNear(const Rect& actual, const Rect& expected, const std::string& label) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << label;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << label;
    EXPECT_NEAR(actual.width, expected.width, tolerance) << label;
    EXPECT_NEAR(actual.height, expected.height, tolerance) << label;
}

std::vector<std::string> ids(const std::vector<TreemapTile<std::string>>& tiles) {
    std::vector<std::string> result;
    for (const auto& tile : tiles)
        result.push_back(tile.id);
    return result;
}

TEST(SquarifiedTreemap, LaysOutTheSevenWeightsAsColumnBandColumnsAndBand) {
    const Items items{{"a", 6}, {"b", 6}, {"c", 4}, {"d", 3}, {"e", 2}, {"f", 2}, {"g", 1}};
    const auto tiles = SquarifiedTreemap::layout(items, Rect{0, 0, 6, 4});

    // The weights add up to 24, the area of 6 by 4, so a weight equals its tile's area. a and b
    // form a column of width 12 / 4 = 3. The free 3 by 4 space is tall, so c and d form a band of
    // height 7 / 3. The space left, 3 by 5/3, is wide: e and f each become a column of width 2 /
    // (5/3) = 6/5. That leaves 3/5 by 5/3, which g fills as a band.
    const std::vector<std::pair<std::string, Rect>> expected{
        {"a", {0, 0, 3, 2}},
        {"b", {0, 2, 3, 2}},
        {"c", {3, 0, 12.0 / 7, 7.0 / 3}},
        {"d", {33.0 / 7, 0, 9.0 / 7, 7.0 / 3}},
        {"e", {3, 7.0 / 3, 6.0 / 5, 5.0 / 3}},
        {"f", {21.0 / 5, 7.0 / 3, 6.0 / 5, 5.0 / 3}},
        {"g", {27.0 / 5, 7.0 / 3, 3.0 / 5, 5.0 / 3}},
    };
    ASSERT_EQ(tiles.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(tiles[i].id, expected[i].first);
        expectNear(tiles[i].rect, expected[i].second, expected[i].first);
        // The tile carries the weight as given, not the scaled area. The index matches because the
        // items are already in descending order.
        EXPECT_EQ(tiles[i].weight, items[i].second) << expected[i].first;
    }
}

// The last tile of a row takes the side minus what the others used, so rounding never leaves a
// gap: 3 / (7/3) and 3 - 4 / (7/3) differ in the last bit.
TEST(SquarifiedTreemap, LastTileOfARowFillsTheSideExactly) {
    const Items items{{"a", 6}, {"b", 6}, {"c", 4}, {"d", 3}, {"e", 2}, {"f", 2}, {"g", 1}};
    const auto tiles = SquarifiedTreemap::layout(items, Rect{0, 0, 6, 4});
    ASSERT_EQ(tiles.size(), 7u);
    EXPECT_EQ(tiles[1].rect.height, 4.0 - tiles[0].rect.height);
    // The second row lies along a side of length 3, so d gets exactly what c left over.
    EXPECT_EQ(tiles[3].rect.width, 3.0 - tiles[2].rect.width);
    EXPECT_EQ(tiles[3].rect.x, 3.0 + tiles[2].rect.width);
    // The third row spans the height that the band above it left, computed here from the tiles so
    // that it matches bit for bit.
    EXPECT_EQ(tiles[4].rect.height, tiles[0].rect.height + tiles[1].rect.height - tiles[2].rect.height);
}

TEST(SquarifiedTreemap, UnusableWeightsGetNoTile) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* label;
        Items items;
        std::vector<std::string> expected;
    };
    // NaN and infinity must be dropped before the weights are added up, since either would spoil
    // the total and with it every tile.
    const std::vector<Case> cases{
        {"only unusable", {{"zero", 0}, {"negative", -5}, {"nan", nan}, {"inf", inf}, {"-inf", -inf}}, {}},
        {"mixed",
         {{"zero", 0}, {"x", 2}, {"nan", nan}, {"y", 5}, {"inf", inf}, {"negative", -5}},
         {"y", "x"}},
        {"none", {}, {}},
    };
    for (const auto& c : cases) {
        const auto tiles = SquarifiedTreemap::layout(c.items, Rect{0, 0, 10, 10});
        EXPECT_EQ(ids(tiles), c.expected) << c.label;
        double area = 0;
        for (const auto& tile : tiles)
            area += tile.rect.width * tile.rect.height;
        // Covering the full 100 shows that dropped weights reserve no space: x and y share it as 2
        // to 5.
        EXPECT_NEAR(area, tiles.empty() ? 0 : 100, tolerance) << c.label;
    }
}

TEST(SquarifiedTreemap, RectangleWithoutAreaGivesNoTiles) {
    // Negative sides are not flipped into a positive rectangle, and a NaN side counts as having no
    // area.
    const std::vector<Rect> rects{
        {0, 0, 0, 5}, {0, 0, 5, 0}, {0, 0, 5, -1}, {0, 0, -5, 5}, {0, 0, std::nan(""), 5},
    };
    const Items items{{"a", 1}, {"b", 2}};
    for (const auto& rect : rects)
        EXPECT_TRUE(SquarifiedTreemap::layout(items, rect).empty()) << rect.width << "x" << rect.height;
}

TEST(SquarifiedTreemap, OneItemFillsTheRectangle) {
    const std::vector<Rect> rects{{0, 0, 6, 4}, {2.5, -1, 3, 7}, {1, 1, 0.1, 0.1}, {0, 0, 1e6, 3}};
    for (const auto& rect : rects) {
        const auto tiles = SquarifiedTreemap::layout(Items{{"only", 123.0}}, rect);
        ASSERT_EQ(tiles.size(), 1u);
        const auto& tile = tiles[0].rect;
        EXPECT_EQ(tile.x, rect.x);
        EXPECT_EQ(tile.y, rect.y);
        // The length along the shorter side is exact, the thickness up to rounding.
        if (rect.width >= rect.height) {
            EXPECT_EQ(tile.height, rect.height);
            EXPECT_NEAR(tile.width, rect.width, rect.width * 1e-12);
        } else {
            EXPECT_EQ(tile.width, rect.width);
            EXPECT_NEAR(tile.height, rect.height, rect.height * 1e-12);
        }
        EXPECT_EQ(tiles[0].weight, 123.0);
    }
}

TEST(SquarifiedTreemap, EqualWeightsKeepInputOrderAndRepeatedIdsAreNotMerged) {
    // Four items weigh the same and one id occurs twice, so an unstable sort or a lookup by id
    // would change the result.
    const Items items{{"first", 1}, {"big", 9}, {"second", 1}, {"first", 1}, {"third", 1}};
    const auto tiles = SquarifiedTreemap::layout(items, Rect{0, 0, 4, 3});
    EXPECT_EQ(ids(tiles), (std::vector<std::string>{"big", "first", "second", "first", "third"}));
}

TEST(SquarifiedTreemap, FirstRowIsAColumnOfAWideRectangleAndABandOfATallOne) {
    struct Case {
        const char* label;
        Rect rect;
        Rect firstTile;
    };
    // Weights 3 and 1 in an area of 4: the 3 alone is squarest, so it is a row by itself.
    const std::vector<Case> cases{
        {"wide", {10, 20, 4, 1}, {10, 20, 3, 1}},
        {"square counts as wide", {0, 0, 2, 2}, {0, 0, 1.5, 2}},
        {"tall", {10, 20, 1, 4}, {10, 20, 1, 3}},
    };
    for (const auto& c : cases) {
        // The heavier item is given second, so finding it in the first tile also shows the
        // sorting.
        const auto tiles = SquarifiedTreemap::layout(Items{{"small", 1}, {"large", 3}}, c.rect);
        ASSERT_EQ(tiles.size(), 2u) << c.label;
        EXPECT_EQ(tiles[0].id, "large") << c.label;
        expectNear(tiles[0].rect, c.firstTile, c.label);
    }
}

TEST(SquarifiedTreemap, TilesCoverTheRectangleInProportionWithoutOverlap) {
    // The sets cover equal weights, a few dominant ones, and a spread of eighteen orders of
    // magnitude.
    const std::vector<Items> sets{
        {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}, {"e", 1}, {"f", 1}, {"g", 1}},
        {{"a", 1000}, {"b", 1}, {"c", 1}, {"d", 0.5}, {"e", 333}, {"f", 7}},
        {{"a", 1e-9}, {"b", 1e9}, {"c", 3}, {"d", 3}, {"e", 2.5e8}},
    };
    // A negative origin and a very flat shape reveal code that assumes a start at zero or a nearly
    // square area.
    const Rect rect{-3, 5, 17, 0.75};
    // Free space left after large rows is a difference of nearly equal numbers, so the tiny tiles
    // of the third set may overshoot by a few parts in a hundred million.
    const double slack = 1e-7 * (rect.width + rect.height);
    for (std::size_t s = 0; s < sets.size(); ++s) {
        const auto tiles = SquarifiedTreemap::layout(sets[s], rect);
        ASSERT_EQ(tiles.size(), sets[s].size());
        double total = 0;
        for (const auto& item : sets[s])
            total += item.second;
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            const auto& r = tiles[i].rect;
            const double area = rect.width * rect.height;
            EXPECT_NEAR(r.width * r.height, tiles[i].weight / total * area, area * 1e-9) << s << tiles[i].id;
            EXPECT_GE(r.x, rect.x - slack);
            EXPECT_GE(r.y, rect.y - slack);
            EXPECT_LE(r.x + r.width, rect.x + rect.width + slack);
            EXPECT_LE(r.y + r.height, rect.y + rect.height + slack);
            for (std::size_t j = i + 1; j < tiles.size(); ++j) {
                const auto& o = tiles[j].rect;
                // The shared length on one axis is the smaller end minus the larger start: spans 0
                // to 3 and 3 to 5 give 0, and separated spans give a negative number. Tiles
                // overlap when both axes share more than the slack.
                const double overlapX = std::min(r.x + r.width, o.x + o.width) - std::max(r.x, o.x);
                const double overlapY = std::min(r.y + r.height, o.y + o.height) - std::max(r.y, o.y);
                EXPECT_FALSE(overlapX > slack && overlapY > slack) << s << tiles[i].id << tiles[j].id;
            }
        }
    }
}

TEST(TreemapTile, EqualityAndHashFollowTheStandardizedRectangle) {
    const TreemapTile<int> tile{7, {1, 2, 3, 4}, 5};
    // Negative sides reach back from the corner: 4 - 3 = 1 and 6 - 4 = 2, so this rectangle covers
    // the same area as the first.
    const TreemapTile<int> flipped{7, {4, 6, -3, -4}, 5};
    EXPECT_EQ(tile, (TreemapTile<int>{7, {1, 2, 3, 4}, 5}));
    EXPECT_NE(tile, (TreemapTile<int>{8, {1, 2, 3, 4}, 5}));
    EXPECT_NE(tile, (TreemapTile<int>{7, {1, 2, 3, 4}, 6}));
    EXPECT_NE(tile, flipped);
    EXPECT_EQ(std::hash<TreemapTile<int>>{}(tile), std::hash<TreemapTile<int>>{}(flipped));
    // Inserting the same tile twice leaves one entry, which needs the hash and equality to work
    // together.
    const std::unordered_set<TreemapTile<int>> set{tile, tile};
    EXPECT_EQ(set.size(), 1u);
}

} // namespace
} // namespace sorvik
