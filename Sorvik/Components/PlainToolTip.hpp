// A tooltip that shows a text exactly as it is: a name, path or message from disk or from a failure
// is never read as markup, its "&", "<" and quotes show as themselves, and its spaces and line
// breaks stay. Qt reads a tooltip as rich text whenever it looks like markup, so every such tooltip
// is given as rich text that holds the text escaped.
#pragma once

#include <QString>

namespace sorvik {

// Empty for an empty text, which shows no tooltip.
QString plainToolTip(const QString& text);

} // namespace sorvik
