/*
 * Builds the painted lists' fonts and measures their line heights in one constructor. Members are
 * initialized in the order they are declared, so caption has to stay declared before mono and
 * smallMono, and each font before its height.
 */
#include "Sorvik/Components/RowFonts.hpp"

#include "Sorvik/Components/TextStyle.hpp"

#include <QFontDatabase>
#include <QFontMetrics>

namespace sorvik {

namespace {

QFont monospaced(qreal points) {
    auto font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(points);
    return font;
}

} // namespace

// A font sized in pixels reports a point size of -1, and 10 and 9 are used instead. A 9 point
// caption gives mono 9 and smallMono 8.
RowFonts::RowFonts()
    : name(textFont(TextStyle::body, QFont::Medium)), body(textFont(TextStyle::body)),
      caption(textFont(TextStyle::caption)), callout(textFont(TextStyle::callout)),
      headline(textFont(TextStyle::headline)),
      mono(monospaced(caption.pointSizeF() > 0 ? caption.pointSizeF() : 10)),
      smallMono(monospaced(caption.pointSizeF() > 0 ? caption.pointSizeF() - 1 : 9)),
      button(textFont(TextStyle::footnote)), nameHeight(QFontMetrics(name).height()),
      bodyHeight(QFontMetrics(body).height()), captionHeight(QFontMetrics(caption).height()),
      monoHeight(QFontMetrics(mono).height()), smallMonoHeight(QFontMetrics(smallMono).height()),
      headlineHeight(QFontMetrics(headline).height()) {}

const RowFonts& RowFonts::shared() {
    static const RowFonts fonts;
    return fonts;
}

} // namespace sorvik
