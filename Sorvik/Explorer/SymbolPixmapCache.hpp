// Tinted symbol pixmaps kept for repeated painting: the storage map draws the same few badge
// symbols on many tiles at every frame, and rendering an icon from the theme each time would cost
// more than the rest of the tile.
#pragma once

#include <QColor>
#include <QPixmap>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

namespace sorvik {

class SymbolPixmapCache {
public:
    // The symbol in one colour, `size` device-independent pixels square; transparent when the
    // theme has no icon for it.
    const QPixmap& pixmap(std::string_view name, int size, const QColor& color, qreal devicePixelRatio);

private:
    using Key = std::tuple<std::string, int, QRgb, qreal>;
    std::map<Key, QPixmap> pixmaps_;
};

} // namespace sorvik
