// The text styles of the screens, from the large title down to the caption, as fonts scaled from
// the application's font so that they follow the desktop's chosen size.
#pragma once

#include <QFont>

namespace sorvik {

enum class TextStyle {
    largeTitle,
    title,
    title2,
    title3,
    headline,
    body,
    callout,
    subheadline,
    footnote,
    caption
};

// The style at the given weight; the headline is semibold whatever the weight asked.
QFont textFont(TextStyle style, QFont::Weight weight = QFont::Normal);

} // namespace sorvik
