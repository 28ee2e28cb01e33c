// The tiles' pixels kept from one frame of the storage map to the next. A frame drawn again for a
// hover or a selection paints only the tiles whose look changed and copies every other tile from the
// pixels it painted in an earlier frame, over the same colour at the same offset within a device
// pixel, so the frame holds the pixels its tiles would paint. The pixels are taken from the frame as
// it is painted, a piece at a time from the threads that paint it, and are a tile's still picture:
// a turn of its spinner is drawn over them.
#pragma once

#include "Sorvik/Explorer/PlacedTile.hpp"
#include "Sorvik/Explorer/TileView.hpp"

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QString>
#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace sorvik {

class MapTileSprites {
public:
    // Everything a tile's pixels depend on besides the tile painter's code.
    struct Look {
        MapTile tile{};
        std::vector<PlacedTile::Inner> inner{};
        QSizeF size{};
        // The tile's top-left corner within its first device pixel.
        QPointF within{};
        qreal ratio = 1;
        qreal opacity = 1;
        TileView::Flags flags{};
        Appearance appearance = Appearance::light;
        QRgb accent = 0;
        QString note{};
        QFont font{};
        // The colour every pixel of the tile's rectangle held before it was painted.
        QRgb under = 0;

        friend bool operator==(const Look& one, const Look& other);
    };

    // Starts a frame: the tiles the previous frame did not draw are let go. Not while a frame paints.
    void beginFrame();

    // The tile's pixels for `look`, its rectangle of whole device pixels with a pixel to spare on each
    // side; none for a look not kept whole in an earlier frame, which the caller paints and offers to
    // `keep`. The threads of one frame ask at once.
    std::optional<QImage> sprite(const Look& look);

    // Takes `rows`, a part of the tile's rectangle `pixels` (both in device pixels of `image`, the
    // rows as wide as the rectangle), just painted in the look a sprite was asked for: the look is
    // kept once one frame has given every row of its rectangle, and copied from the next frame on. A
    // rectangle not wholly in the image is never kept. Taking rows costs a copy of them, far less
    // than painting them: a look seen once, as while the pointer crosses a tile, costs little.
    void keep(const Look& look, const QImage& image, const QRect& pixels, const QRect& rows);

    // How many tiles of the frame begun last were copied from pixels kept since an earlier frame,
    // with nothing painted; every other tile of the frame was painted.
    std::size_t copiedInFrame();

private:
    struct Kept {
        Look look;
        std::optional<QImage> image{};
        // The rows given in the frame `fillingFrame`, and which of them.
        QImage filling{};
        std::vector<bool> given{};
        std::size_t rowsLeft = 0;
        std::uint64_t fillingFrame = 0;
        std::uint64_t lastFrame = 0;
        // The last frame that copied the kept pixels; a tile cut in slices asks once a slice.
        std::uint64_t copiedFrame = 0;
    };
    std::mutex mutex_;
    std::uint64_t frame_ = 0;
    std::size_t copied_ = 0;
    std::unordered_map<MapTile::Identity, Kept> kept_;
};

} // namespace sorvik
