// The storage map as assistive technology sees it: one container named after the focused folder,
// whose children are the placed tiles, each an element of its own. The hover card and the empty
// notice's parts are not among them; the notice itself stands in when no tile is placed.
#pragma once

#include <QAccessibleWidget>

namespace sorvik {

class StorageMapView;

class StorageMapAccessible : public QAccessibleWidget {
public:
    explicit StorageMapAccessible(StorageMapView& map);

    // Registers the factory that gives every storage map this interface; once per process.
    static void install();

    QString text(QAccessible::Text kind) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

private:
    StorageMapView& map() const;
};

} // namespace sorvik
