// The tiles' pixels kept from one frame of the storage map to the next. A frame drawn again for a
// hover, a selection or a turn of the spinner paints only the tiles whose look changed and copies
// every other tile from the pixels it left in an earlier frame, drawn over the same colour at the
// same offset within a device pixel, so the frame holds the pixels its tiles would paint.
#pragma once

#include "Sorvik/Explorer/PlacedTile.hpp"
#include "Sorvik/Explorer/TileView.hpp"

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QString>
#include <cstdint>
#include <functional>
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
        double spinnerAngle = 0;
        QString note{};
        QFont font{};
        // The colour every pixel of the tile's rectangle held before it was painted.
        QRgb under = 0;

        friend bool operator==(const Look& one, const Look& other);
    };

    // Starts a frame: the tiles the previous frame did not draw are let go. Not while a frame paints.
    void beginFrame();

    // The tile's pixels for `look`, its rectangle of whole device pixels with a pixel to spare on each
    // side; none for a look not drawn in an earlier frame, which the caller paints as before. The
    // threads of one frame ask at once.
    std::optional<QImage> sprite(const Look& look, const std::function<QImage()>& paint);

    // How many tiles of the frame begun last were copied from pixels kept since an earlier frame,
    // with nothing painted; every other tile of the frame was painted.
    std::size_t copiedInFrame();

private:
    struct Kept {
        Look look;
        std::optional<QImage> image{};
        std::uint64_t firstFrame = 0;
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
