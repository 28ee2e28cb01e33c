// The tiles' gradient fills kept from one frame of the storage map to the next. Qt works a linear
// gradient out pixel by pixel, and the fills of a map's tiles cost as much as the rest of a frame;
// a frame drawn again for a hover, a selection or a turn of the spinner finds each tile's fill
// ready, a texture of exactly the pixels the gradient would give, laid on one to one.
#pragma once

#include <QBrush>
#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>

namespace sorvik {

class MapFillCache {
public:
    // Starts a frame: the fills the previous frame did not use are let go. Not while a frame paints.
    void beginFrame();

    // The brush that fills a tile of `size` whose top-left corner lies at `origin` in device pixels
    // with the gradient from `from` at its top-left corner to `to` at its bottom-right one, at
    // `opacity`, for a painter whose origin is the tile's corner, whose scale is `ratio` and whose
    // own opacity is 1: Qt rounds a gradient's colours at the painter's opacity, and so does this.
    // None for a fill not asked for in an earlier frame. The threads of one frame ask at once.
    std::optional<QBrush> brush(QSizeF size, QPointF origin, qreal ratio, const QColor& from,
                                const QColor& to, qreal opacity);

private:
    using Key = std::tuple<double, double, double, double, double, double, QRgb, QRgb>;
    struct Fill {
        std::optional<QBrush> brush{};
        std::uint64_t firstFrame = 0;
        std::uint64_t lastFrame = 0;
    };
    std::mutex mutex_;
    std::uint64_t frame_ = 0;
    std::map<Key, Fill> fills_;
};

} // namespace sorvik
