#include "Sorvik/Explorer/MapTileSprites.hpp"

#include <QImage>
#include <QRect>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace sorvik {
namespace {

MapTileSprites::Look lookOf(NodeID id) {
    return {.tile = {.identity = MapTile::Identity::of(id), .name = "tile", .size = 100},
            .size = QSizeF(120, 80),
            .within = QPointF(0.5, 0.25)};
}

// A frame's image with the tile's rectangle of pixels painted in a colour of its own.
struct Frame {
    QImage image{140, 100, QImage::Format_ARGB32_Premultiplied};
    QRect pixels{4, 6, 122, 82};

    explicit Frame(QRgb colour = qRgba(200, 10, 10, 255)) {
        image.fill(Qt::transparent);
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            for (int x = pixels.left(); x <= pixels.right(); ++x)
                image.setPixel(x, y, colour);
    }
    QRect rows(int from, int count) const { return {pixels.left(), from, pixels.width(), count}; }
};

// A look is painted in the first frame it is seen in, kept from the rows painted there once every row
// is given, and copied from the next frame on; a look that changes starts over, and a tile not drawn
// in a frame is let go.
TEST(MapTileSprites, KeepsATileSeenInTheSameLookInAnEarlierFrame) {
    MapTileSprites sprites;
    const Frame frame;
    const auto look = lookOf(NodeID(1));
    const auto giveAll = [&](const MapTileSprites::Look& given) {
        sprites.keep(given, frame.image, frame.pixels, frame.rows(frame.pixels.top(), 40));
        sprites.keep(given, frame.image, frame.pixels, frame.rows(frame.pixels.top() + 40, 42));
    };
    sprites.beginFrame();
    EXPECT_FALSE(sprites.sprite(look));
    sprites.keep(look, frame.image, frame.pixels, frame.rows(frame.pixels.top(), 40));
    EXPECT_FALSE(sprites.sprite(look)) << "some rows are not yet given";
    sprites.keep(look, frame.image, frame.pixels, frame.rows(frame.pixels.top() + 40, 42));
    const auto kept = sprites.sprite(look);
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, frame.image.copy(frame.pixels));
    sprites.beginFrame();
    EXPECT_TRUE(sprites.sprite(look));
    EXPECT_TRUE(sprites.sprite(look));
    EXPECT_EQ(sprites.copiedInFrame(), 1u);

    const auto changes = std::vector<std::function<void(MapTileSprites::Look&)>>{
        [](auto& changed) { changed.flags.isHovered = true; },
        [](auto& changed) { changed.within.rx() += 1.0 / 64; },
        [](auto& changed) { changed.size.rwidth() += 1e-9; },
        [](auto& changed) { changed.under = qRgba(1, 2, 3, 255); },
        [](auto& changed) { changed.tile.name = "renamed"; },
        [](auto& changed) {
            changed.inner.push_back({QRectF(6, 40, 20, 10), {.size = 1}});
        },
        [](auto& changed) { changed.note = "Not accessible"; },
        [](auto& changed) { changed.appearance = Appearance::dark; },
    };
    for (std::size_t index = 0; index < changes.size(); ++index) {
        SCOPED_TRACE(index);
        auto changed = look;
        changes[index](changed);
        sprites.beginFrame();
        EXPECT_FALSE(sprites.sprite(changed));
        giveAll(changed);
        sprites.beginFrame();
        EXPECT_FALSE(sprites.sprite(look));
    }

    sprites.beginFrame();
    EXPECT_FALSE(sprites.sprite(lookOf(NodeID(2))));
    sprites.beginFrame();
    sprites.beginFrame();
    // Not drawn in the frame before: seen anew.
    EXPECT_FALSE(sprites.sprite(lookOf(NodeID(2))));
}

// Rows given over frames, or of a rectangle that reaches past the image, are never kept whole.
TEST(MapTileSprites, KeepsOnlyEveryRowOfOneFrame) {
    const Frame frame;
    const auto look = lookOf(NodeID(1));
    MapTileSprites split;
    for (const int top : {frame.pixels.top(), frame.pixels.top() + 40}) {
        split.beginFrame();
        EXPECT_FALSE(split.sprite(look));
        split.keep(look, frame.image, frame.pixels, frame.rows(top, 42));
    }
    split.beginFrame();
    EXPECT_FALSE(split.sprite(look));

    MapTileSprites outside;
    const QRect past(frame.pixels.left() + 30, frame.pixels.top(), frame.pixels.width(),
                     frame.pixels.height());
    for (int index = 0; index < 3; ++index) {
        outside.beginFrame();
        EXPECT_FALSE(outside.sprite(look));
        outside.keep(look, frame.image, past, QRect(past.left(), past.top(), past.width(), past.height()));
    }
}

} // namespace
} // namespace sorvik
