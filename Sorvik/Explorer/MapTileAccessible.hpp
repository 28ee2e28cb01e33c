// One tile of the storage map as an element for assistive technology: a button labelled with the
// tile's name, size, category, safety and scan state, selected when the tile is, whose default
// action selects it and whose "Open" action opens it. The map keeps one per tile on show.
#pragma once

#include "Sorvik/Controllers/MapTile.hpp"

#include <QAccessibleActionInterface>
#include <QAccessibleInterface>

namespace sorvik {

class StorageMapView;
struct PlacedTile;

class MapTileAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    static inline const QString openAction = QStringLiteral("Open");

    MapTileAccessible(StorageMapView& map, MapTile::Identity identity);

    const MapTile::Identity& identity() const { return identity_; }
    // "mapTile." and the tile's name; Qt has no identifier text for elements that are not widgets.
    QString identifier() const;

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    const PlacedTile* placed() const;

    StorageMapView& map_;
    const MapTile::Identity identity_;
};

} // namespace sorvik
