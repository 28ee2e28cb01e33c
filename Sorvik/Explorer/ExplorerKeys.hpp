// The keys that move the explorer's map and list up to the enclosing folder.
#pragma once

#include <QKeyEvent>

namespace sorvik::ExplorerKeys {

// Escape, Backspace or Alt+Up.
bool goesUp(const QKeyEvent& event);

} // namespace sorvik::ExplorerKeys
