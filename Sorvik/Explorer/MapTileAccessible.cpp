/*
 * Answers each query about one map tile by finding the tile again in the map's placed tiles, so an
 * element stores an identity and no pointer to a tile. When the map no longer shows that identity,
 * the element reports itself invalid, gives empty texts and an empty rectangle, and its actions do
 * nothing.
 */
#include "Sorvik/Explorer/MapTileAccessible.hpp"

#include "Sorvik/Explorer/StorageMapView.hpp"
#include "Sorvik/Services/Localized.hpp"

#include <algorithm>

namespace sorvik {

MapTileAccessible::MapTileAccessible(StorageMapView& map, MapTile::Identity identity)
    : map_(map), identity_(identity) {}

const PlacedTile* MapTileAccessible::placed() const {
    const auto& tiles = map_.placedTiles();
    const auto found =
        std::ranges::find_if(tiles, [&](const PlacedTile& tile) { return tile.tile->identity == identity_; });
    // Points into the map's own list, so callers use it at once and keep no copy of the pointer
    // past the call.
    return found == tiles.end() ? nullptr : &*found;
}

bool MapTileAccessible::isValid() const {
    return placed() != nullptr;
}

QWindow* MapTileAccessible::window() const {
    return map_.window() ? map_.window()->windowHandle() : nullptr;
}

QAccessibleInterface* MapTileAccessible::parent() const {
    return QAccessible::queryAccessibleInterface(&map_);
}

QString MapTileAccessible::identifier() const {
    const auto* tile = placed();
    return tile ? StorageMapView::accessibilityIdentifier(*tile->tile) : QString();
}

QString MapTileAccessible::text(QAccessible::Text kind) const {
    const auto* tile = placed();
    if (!tile)
        return {};
    if (kind == QAccessible::Name)
        return StorageMapView::accessibilityLabel(*tile->tile);
    if (kind == QAccessible::Description && StorageMapView::isOpenable(*tile->tile))
        return localized("Double-click or press Return to open");
    return {};
}

QRect MapTileAccessible::rect() const {
    const auto* tile = placed();
    if (!tile)
        return {};
    // Rounds outward to whole pixels: a tile from x 10.4 to 20.2 is reported as 10 to 21.
    const auto local = tile->rect.toAlignedRect();
    return QRect(map_.mapToGlobal(local.topLeft()), local.size());
}

QAccessible::State MapTileAccessible::state() const {
    QAccessible::State state;
    state.focusable = true;
    state.selectable = true;
    const auto* tile = placed();
    if (!tile) {
        state.invalid = true;
        return state;
    }
    state.selected = map_.flags(*tile->tile).isSelected;
    // Keyboard focus belongs to the map widget as a whole; the selected tile stands for it while
    // the map has it.
    state.focused = state.selected && map_.hasFocus();
    return state;
}

void* MapTileAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The cast is needed: the action interface is the second base, so its address differs from the
    // object's, and a void pointer cannot be adjusted afterwards.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList MapTileAccessible::actionNames() const {
    return {pressAction(), openAction};
}

void MapTileAccessible::doAction(const QString& actionName) {
    const auto* tile = placed();
    if (!tile)
        return;
    // A copy: opening a folder replaces the tiles.
    const MapTile shown = *tile->tile;
    if (actionName == pressAction())
        map_.selectTile(shown);
    else if (actionName == openAction)
        map_.openTile(shown);
}

} // namespace sorvik
