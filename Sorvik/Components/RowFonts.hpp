// The fonts of the painted lists' rows and their line heights, made once: the application's font is
// set before any list is drawn and not changed afterwards.
#pragma once

#include <QFont>

namespace sorvik {

struct RowFonts {
    QFont name;
    QFont body;
    QFont caption;
    QFont callout;
    QFont headline;
    // Paths, at the caption's size.
    QFont mono;
    // Paths in a row's details, a point below the caption.
    QFont smallMono;
    QFont button;
    int nameHeight = 0;
    int bodyHeight = 0;
    int captionHeight = 0;
    int monoHeight = 0;
    int smallMonoHeight = 0;
    int headlineHeight = 0;

    static const RowFonts& shared();

private:
    RowFonts();
};

} // namespace sorvik
