/*
 * Checks how map tiles are laid out, by exact coordinates on sizes picked so the expected
 * rectangles can be worked out by hand. The helpers build tiles and inner entries. Some tests then
 * lay out a whole list with place, which divides the area by size, while others hand one rectangle
 * to placeTile, so that insets, thresholds and the label band can be checked without the division.
 */
#include "Sorvik/Explorer/MapLayout.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

MapTile tileOf(std::int64_t size, NodeID id, std::vector<MapTile::Inner> inner = {}) {
    // Initialisers run in the order written, so the kind is read from inner before the last one
    // moves it away.
    return {.identity = MapTile::Identity::of(id),
            .name = "item",
            .size = size,
            .kind = inner.empty() ? NodeKind::file : NodeKind::directory,
            .inner = std::move(inner)};
}

// Sizes fall by one from 100, so innerOf(3) gives 100, 99 and 98: distinct, and already largest
// first.
std::vector<MapTile::Inner> innerOf(int count) {
    std::vector<MapTile::Inner> inner;
    for (int i = 0; i < count; ++i)
        inner.push_back({100 - i, FileCategory::documents, SafetyLevel::safe});
    return inner;
}

TEST(MapLayout, TilesLieFourFromTheEdgeAndTwoAndAHalfInsideTheirShare) {
    const std::vector tiles{tileOf(100, NodeID(1)), tileOf(100, NodeID(2)), tileOf(0, NodeID(3))};
    // Four off each edge leaves 400 by 92, so each equal tile gets 200 by 92, and 195 by 87 once
    // inset 2.5 a side.
    const auto placed = MapLayout::place(tiles, QRectF(0, 0, 408, 100));
    // The tile of size 0 gets no place.
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].rect, QRectF(6.5, 6.5, 195, 87));
    EXPECT_EQ(placed[1].rect, QRectF(206.5, 6.5, 195, 87));
    // A placed tile points into the caller's vector, which must therefore outlive the layout.
    EXPECT_EQ(placed[0].tile, &tiles[0]);
}

TEST(MapLayout, ATileUnderTwoPointsAfterItsInsetIsLeftOut) {
    const auto tile = tileOf(100, NodeID(1));
    struct Case {
        QSizeF laidOut;
        bool placed;
    };
    // The inset takes 5 from each dimension: 6.9 leaves 1.9 and fails, while 7 leaves exactly 2
    // and passes.
    const Case cases[] = {{{6.9, 50}, false}, {{7, 50}, true}, {{50, 6.9}, false}, {{50, 7}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.laidOut.width() * 100 + c.laidOut.height());
        const auto placed = MapLayout::placeTile(tile, QRectF(QPointF(10, 10), c.laidOut));
        EXPECT_EQ(placed.has_value(), c.placed);
    }
}

TEST(MapLayout, LargeTilesKeepABandForTheLabelAboveTheirInnerTiles) {
    const auto tile = tileOf(100, NodeID(1), innerOf(1));
    struct Case {
        const char* name;
        QSizeF inset; // the tile's size once inset
        // Relative to the tile's own corner; nullopt means the tile is placed without inner tiles.
        std::optional<QRectF> inner;
    };
    const Case cases[] = {
        // The inner area starts below the band and 6 in; the inner tile is inset 1.5 within it.
        {"91 by 71: the band", {91, 71}, QRectF(7.5, 41.5, 76, 22)},
        {"90 by 71: no band", {90, 71}, QRectF(7.5, 7.5, 75, 56)},
        {"91 by 70: no band", {91, 70}, QRectF(7.5, 7.5, 76, 55)},
        {"36 by 30: the inner area is 24 by 18, too small", {36, 30}, std::nullopt},
        {"37 by 31: just large enough", {37, 31}, QRectF(7.5, 7.5, 22, 16)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Adds back the 2.5 a side that placeTile removes.
        const auto placed = MapLayout::placeTile(tile, QRectF(QPointF(0, 0), c.inset + QSizeF(5, 5)));
        ASSERT_TRUE(placed);
        EXPECT_EQ(placed->rect.size(), c.inset);
        if (!c.inner) {
            EXPECT_TRUE(placed->inner.empty());
            continue;
        }
        ASSERT_EQ(placed->inner.size(), 1u);
        EXPECT_EQ(placed->inner[0].rect, *c.inner);
    }
}

TEST(MapLayout, InnerTilesPairEachRectangleWithItsEntry) {
    auto inner = innerOf(3);
    // Each entry now differs in more than size, so a swapped pairing fails the comparison below.
    inner[1].category = FileCategory::caches;
    inner[2].safety = SafetyLevel::highRisk;
    const auto tile = tileOf(100, NodeID(1), inner);
    const auto placed = MapLayout::placeTile(tile, QRectF(0, 0, 300, 200));
    ASSERT_TRUE(placed);
    ASSERT_EQ(placed->inner.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(placed->inner[i].inner, inner[i]);
        // Within the inner area, below the label's band.
        EXPECT_GE(placed->inner[i].rect.top(), MapLayout::labelReserve + 6);
    }
}

TEST(MapLayout, AnEmptySnapshotOrAllZeroSizesPlaceNothing) {
    EXPECT_TRUE(MapLayout::place({}, QRectF(0, 0, 500, 500)).empty());
    const std::vector zeros{tileOf(0, NodeID(1)), tileOf(0, NodeID(2))};
    EXPECT_TRUE(MapLayout::place(zeros, QRectF(0, 0, 500, 500)).empty());
}

} // namespace
} // namespace sorvik
