/*
 * Turns a leftover's match into a small capsule of symbol and title, drawn straight into a row's
 * painter. Title, symbol, identifier and colour are each derived from the match on demand. size()
 * and paint() share the same font and paddings, so the space reserved with the one fits what the
 * other draws.
 */
#include "Sorvik/Review/MatchBadge.hpp"

#include "Sorvik/Components/TextStyle.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Services/Localized.hpp"

#include <QPainterPath>

namespace sorvik {

namespace {

constexpr int horizontalPadding = 6;
constexpr int verticalPadding = 2;
constexpr int symbolGap = 4;

} // namespace

QString MatchBadge::title() const {
    switch (match_) {
    case LeftoverMatch::applicationBundle:
        return localized("The app");
    case LeftoverMatch::bundleIdentifier:
    case LeftoverMatch::bundleIdentifierFile:
        return localized("Exact match");
    case LeftoverMatch::groupIdentifier:
        return localized("Shared container");
    case LeftoverMatch::applicationName:
        return localized("Matched by name only");
    }
    // Reached only for a value outside the cases above; the badge then has an empty title.
    return {};
}

std::string MatchBadge::symbolName() const {
    return match_ == LeftoverMatch::applicationName ? "questionmark.circle" : "checkmark.seal";
}

// A shared container also answers "matchExact" here, though its title is not "Exact match".
QString MatchBadge::identifier() const {
    return match_ == LeftoverMatch::applicationName ? "matchByName" : "matchExact";
}

QColor MatchBadge::color(const QPalette& palette) const {
    return (match_ == LeftoverMatch::applicationName ? Theme::warning() : Theme::secondaryLabel())
        .resolved(palette);
}

QFont MatchBadge::font() {
    return textFont(TextStyle::caption, QFont::Medium);
}

QSize MatchBadge::size() const {
    const QFontMetrics metrics(font());
    const int line = metrics.height();
    // The symbol is a square one text line high. With a line of 14 and a title 80 wide, the
    // capsule is 12 + 14 + 4 + 80 + 1 = 111 by 18.
    return {2 * horizontalPadding + line + symbolGap + metrics.horizontalAdvance(title()) + 1,
            2 * verticalPadding + line};
}

void MatchBadge::paint(QPainter& painter, const QPoint& at, const QPalette& palette,
                       const RowArtwork& artwork, qreal ratio) const {
    const QRect rect(at, size());
    const auto tint = color(palette);
    auto fill = tint;
    fill.setAlphaF(0.15);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    capsule.addRoundedRect(QRectF(rect), rect.height() / 2.0, rect.height() / 2.0);
    painter.fillPath(capsule, fill);
    // Takes the paddings off again to get the line height size() started from: 18 - 4 = 14.
    const int line = rect.height() - 2 * verticalPadding;
    painter.drawPixmap(rect.left() + horizontalPadding, rect.top() + verticalPadding,
                       artwork.symbol(symbolName(), line, tint, ratio));
    painter.setFont(font());
    painter.setPen(tint);
    painter.drawText(rect.adjusted(horizontalPadding + line + symbolGap, 0, -horizontalPadding, 0),
                     Qt::AlignLeft | Qt::AlignVCenter, title());
    painter.restore();
}

} // namespace sorvik
