#include "Sorvik/Explorer/MapPainter.hpp"

#include <QPainterPath>

namespace sorvik::MapPainter {

const ThemeColor& background() {
    static const ThemeColor color{QColor::fromHsvF(220.0f / 360, 0.03f, 0.965f),
                                  QColor::fromHsvF(222.0f / 360, 0.12f, 0.13f)};
    return color;
}

void paintBackground(QPainter& painter, const QRectF& bounds, Appearance appearance) {
    QPainterPath shape;
    shape.addRoundedRect(bounds, cornerRadius, cornerRadius);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, background().resolved(appearance));
}

void paintTiles(QPainter& painter, std::span<const PlacedTile> tiles,
                const std::function<TileView::Flags(const MapTile&)>& flags,
                const TileView::Context& context) {
    for (const auto& placed : tiles) {
        painter.save();
        painter.translate(placed.rect.topLeft());
        TileView(*placed.tile, placed.inner, placed.rect.size(), flags(*placed.tile)).paint(painter, context);
        painter.restore();
    }
}

} // namespace sorvik::MapPainter
