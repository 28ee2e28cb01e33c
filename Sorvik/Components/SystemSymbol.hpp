// The symbols the screens name ("lock.shield", "trash", …) drawn from the desktop's icon theme, one
// colour each, so that a symbol takes the colour of the text or badge it stands beside.
#pragma once

#include <QBrush>
#include <QIcon>
#include <QPalette>
#include <QPixmap>
#include <QWidget>
#include <string_view>

namespace sorvik::SystemSymbol {

// The themed icon for a symbol name; a null icon when no installed theme has one.
QIcon icon(std::string_view name);

// The symbol filled with `fill` (a colour, or a gradient in the square's own coordinates), `size`
// device-independent pixels square; a transparent pixmap when the symbol has no icon.
QPixmap pixmap(std::string_view name, int size, const QBrush& fill, qreal devicePixelRatio = 1);

// The symbol as an icon in the widget's colour of `role`, at its pixel ratio, drawn at `size` and
// the usual icon sizes. A palette change does not reach it: the widget sets it again from its
// changeEvent to follow light and dark.
QIcon tintedIcon(std::string_view name, int size, const QWidget& widget,
                 QPalette::ColorRole role = QPalette::Text);

} // namespace sorvik::SystemSymbol
