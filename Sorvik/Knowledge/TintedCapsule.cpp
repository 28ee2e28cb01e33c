/*
 * Paints a badge whose size follows wholly from its title and font. sizeHint() and paintEvent()
 * add up the same paddings, symbol size and spacing, so a change to one must be made in the other.
 * The title has no setter, so no code here has to announce a new size when it changes.
 */
#include "Sorvik/Knowledge/TintedCapsule.hpp"

#include "Sorvik/Components/SystemSymbol.hpp"
#include "Sorvik/Components/TextStyle.hpp"

#include <QPainter>
#include <QPainterPath>

namespace sorvik {

namespace {

constexpr int horizontalPadding = 7;
constexpr int verticalPadding = 3;
constexpr int symbolSpacing = 4;

} // namespace

TintedCapsule::TintedCapsule(QString title, std::string symbolName, ThemeColor color, QWidget* parent)
    : QWidget(parent), title_(std::move(title)), symbolName_(std::move(symbolName)),
      color_(std::move(color)) {
    setFont(textFont(TextStyle::caption, QFont::Medium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The title is only painted, so assistive technology learns it from this name.
    setAccessibleName(title_);
}

int TintedCapsule::symbolSize() const {
    // The symbol is a square as high as a line of text, which lets both share one top edge.
    return fontMetrics().height();
}

QSize TintedCapsule::sizeHint() const {
    // With a line height of 14 and a title 60 wide: 14 + 14 + 4 + 60 = 92 wide and 6 + 14 = 20
    // high, which gives ends of radius 10.
    const int width =
        2 * horizontalPadding + symbolSize() + symbolSpacing + fontMetrics().horizontalAdvance(title_);
    return {width, 2 * verticalPadding + symbolSize()};
}

void TintedCapsule::paintEvent(QPaintEvent*) {
    const QColor color = color_.resolved(palette());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // Taken from the hint rather than the widget's rectangle, so the capsule keeps its shape if a
    // layout forces another size.
    const QRectF capsule(QPointF(0, 0), QSizeF(sizeHint()));
    QPainterPath shape;
    shape.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    QColor fill = color;
    // Scales the colour's own alpha instead of replacing it: a colour at 0.5 is filled at 0.09.
    fill.setAlphaF(static_cast<float>(fillOpacity * color.alphaF()));
    painter.fillPath(shape, fill);

    int x = horizontalPadding;
    painter.drawPixmap(x, verticalPadding,
                       SystemSymbol::pixmap(symbolName_, symbolSize(), color, devicePixelRatioF()));
    x += symbolSize() + symbolSpacing;
    painter.setPen(color);
    painter.drawText(QRect(x, verticalPadding, width() - x, symbolSize()), Qt::AlignLeft | Qt::AlignVCenter,
                     title_);
}

} // namespace sorvik
