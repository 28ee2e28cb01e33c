/*
 * Presents the storage map to assistive technology as a group, reading its children from the map's
 * placed tiles at each query. The tile elements come from the map, which makes them on first
 * request and keeps them registered. Qt reaches this class through a factory, which has to be
 * installed before it asks for a map's interface.
 */
#include "Sorvik/Explorer/StorageMapAccessible.hpp"

#include "Sorvik/Explorer/MapTileAccessible.hpp"
#include "Sorvik/Explorer/StorageMapView.hpp"

#include <memory>

namespace sorvik {

namespace {

QAccessibleInterface* factory(const QString& className, QObject* object) {
    // A null result tells Qt to go on looking for another factory.
    if (className != QLatin1String(StorageMapView::staticMetaObject.className()) || !object)
        return nullptr;
    auto* map = qobject_cast<StorageMapView*>(object);
    // Qt's cache owns the interfaces its factories make.
    return map ? std::make_unique<StorageMapAccessible>(*map).release() : nullptr;
}

} // namespace

StorageMapAccessible::StorageMapAccessible(StorageMapView& map)
    : QAccessibleWidget(&map, QAccessible::Grouping) {}

void StorageMapAccessible::install() {
    // The static's initialiser runs once, so later maps can call this freely.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

StorageMapView& StorageMapAccessible::map() const {
    return static_cast<StorageMapView&>(*widget());
}

QString StorageMapAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Name)
        return map().accessibleMapName();
    return QAccessibleWidget::text(kind);
}

int StorageMapAccessible::childCount() const {
    if (map().placedTiles().empty())
        return map().emptyNotice() ? 1 : 0;
    return static_cast<int>(map().placedTiles().size());
}

QAccessibleInterface* StorageMapAccessible::child(int index) const {
    const auto& placed = map().placedTiles();
    if (placed.empty())
        return index == 0 && map().emptyNotice() ? QAccessible::queryAccessibleInterface(map().emptyNotice())
                                                 : nullptr;
    if (index < 0 || index >= static_cast<int>(placed.size()))
        return nullptr;
    return map().accessibleTile(placed[static_cast<std::size_t>(index)].tile->identity);
}

// Comparing pointers works because the map returns the registered element for an identity it
// already knows.
int StorageMapAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (int index = 0; index < childCount(); ++index)
        if (this->child(index) == child)
            return index;
    return -1;
}

QAccessibleInterface* StorageMapAccessible::childAt(int x, int y) const {
    // The point arrives in screen coordinates, while tiles are placed in the widget's own.
    const auto* placed = map().tileAt(map().mapFromGlobal(QPoint(x, y)));
    return placed ? map().accessibleTile(placed->tile->identity) : nullptr;
}

QAccessibleInterface* StorageMapAccessible::focusChild() const {
    const auto& selected = map().context().explorer.selectedID();
    // The test of selected matters: without it, a tile that has no node would equal an empty
    // selection.
    for (const auto& placed : map().placedTiles())
        if (selected && placed.tile->identity.node == selected)
            return map().accessibleTile(placed.tile->identity);
    return nullptr;
}

} // namespace sorvik
