#include "Sorvik/Explorer/MapTileSprites.hpp"

#include <QImage>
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

// Paints a sprite of one colour and counts the paintings.
struct Painter {
    int paintings = 0;
    QImage operator()() {
        ++paintings;
        QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::red);
        return image;
    }
};

// A look is painted as before the first frame it is seen in, kept from the second, and copied
// from the third; a look that changes starts over, and a tile not drawn in a frame is let go.
TEST(MapTileSprites, KeepsATileSeenInTheSameLookInAnEarlierFrame) {
    MapTileSprites sprites;
    Painter painter;
    const auto paint = [&] { return painter(); };
    const auto look = lookOf(NodeID(1));
    sprites.beginFrame();
    EXPECT_FALSE(sprites.sprite(look, paint));
    // Another band of the same frame.
    EXPECT_FALSE(sprites.sprite(look, paint));
    sprites.beginFrame();
    ASSERT_TRUE(sprites.sprite(look, paint));
    EXPECT_TRUE(sprites.sprite(look, paint));
    sprites.beginFrame();
    EXPECT_TRUE(sprites.sprite(look, paint));
    EXPECT_EQ(painter.paintings, 1);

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
        [](auto& changed) { changed.spinnerAngle = 90; },
        [](auto& changed) { changed.appearance = Appearance::dark; },
    };
    for (std::size_t index = 0; index < changes.size(); ++index) {
        SCOPED_TRACE(index);
        auto changed = look;
        changes[index](changed);
        sprites.beginFrame();
        EXPECT_FALSE(sprites.sprite(changed, paint));
        sprites.beginFrame();
        EXPECT_FALSE(sprites.sprite(look, paint));
    }

    sprites.beginFrame();
    EXPECT_FALSE(sprites.sprite(lookOf(NodeID(2)), paint));
    sprites.beginFrame();
    sprites.beginFrame();
    // Not drawn in the frame before: seen anew.
    EXPECT_FALSE(sprites.sprite(lookOf(NodeID(2)), paint));
}

} // namespace
} // namespace sorvik
