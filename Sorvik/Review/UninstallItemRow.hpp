// One item card of the uninstall screen: the item with whether it is ticked, whether its details
// are open, and whether its checkbox can be changed.
#pragma once

#include "SorvikUninstall/UninstallItem.hpp"

#include <QString>

namespace sorvik {

struct UninstallItemRow {
    UninstallItem item;
    bool ticked = false;
    bool expanded = false;
    bool enabled = true;
    // Its folder ("~/.config") when another item shown bears the same name; else empty.
    QString folder;

    friend bool operator==(const UninstallItemRow&, const UninstallItemRow&) = default;
};

} // namespace sorvik
