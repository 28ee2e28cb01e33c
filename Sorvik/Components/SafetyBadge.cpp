/*
 * Paints a tinted capsule with a symbol and an optional title. sizeHint() and paintEvent() lay out
 * the same paddings, spacing and symbol size, so they must change together. A new level or
 * shortening can change the width, so those setters also call updateGeometry(), while a backdrop
 * affects colours only and just repaints.
 */
#include "Sorvik/Components/SafetyBadge.hpp"

#include "Sorvik/Components/Contrast.hpp"
#include "Sorvik/Components/SystemSymbol.hpp"
#include "Sorvik/Components/TextStyle.hpp"
#include "Sorvik/Components/Theme.hpp"

#include <QPainter>
#include <QPainterPath>

namespace sorvik {

namespace {

constexpr int verticalPadding = 3;
constexpr int compactPadding = 5;
constexpr int regularPadding = 8;
constexpr int symbolSpacing = 4;
constexpr double backgroundOpacity = 0.13;

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

SafetyBadge::SafetyBadge(SafetyLevel level, bool compact, QWidget* parent)
    : QWidget(parent), level_(level), compact_(compact) {
    setObjectName("safetyBadge");
    setFont(textFont(TextStyle::caption, QFont::DemiBold));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    describe();
}

void SafetyBadge::setLevel(SafetyLevel level) {
    if (level == level_)
        return;
    level_ = level;
    // The accessible texts and the tooltip are stored copies, which would go on describing the old
    // level.
    describe();
    updateGeometry();
    update();
}

void SafetyBadge::setShortened(bool shortened) {
    if (shortened == shortened_)
        return;
    shortened_ = shortened;
    updateGeometry();
    update();
}

QString SafetyBadge::shownTitle() const {
    const auto whole = qt(title(level_));
    // Skipping empty parts keeps a leading space from yielding an empty title.
    return shortened_ ? whole.section(' ', 0, 0, QString::SectionSkipEmpty) : whole;
}

void SafetyBadge::setBackdrop(std::optional<QColor> backdrop) {
    backdrop_ = backdrop;
    update();
}

void SafetyBadge::describe() {
    setAccessibleName(qt(title(level_)));
    setAccessibleDescription(qt(summary(level_)));
    setToolTip(qt(summary(level_)));
}

// The symbol is as tall as a line of text, so both share one row and follow the font.
int SafetyBadge::symbolSize() const {
    return fontMetrics().height();
}

QSize SafetyBadge::sizeHint() const {
    const int padding = compact_ ? compactPadding : regularPadding;
    // With a font height of 15, a compact badge is 2 * 5 + 15 = 25 wide and 2 * 3 + 15 = 21 high;
    // a title 40 wide makes it 16 + 15 + 4 + 40 = 75.
    int width = 2 * padding + symbolSize();
    if (!compact_)
        width += symbolSpacing + fontMetrics().horizontalAdvance(shownTitle());
    return {width, 2 * verticalPadding + symbolSize()};
}

void SafetyBadge::paintEvent(QPaintEvent*) {
    const QColor level = Theme::safetyColor(level_).resolved(palette());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // Taken from the size hint rather than the widget's rectangle, so the capsule does not stretch
    // if the widget is larger.
    const QRectF capsule = QRectF(QPointF(0, 0), QSizeF(sizeHint()));
    QPainterPath shape;
    shape.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    QColor fill = level;
    // Multiplied by the colour's own alpha, so a level colour at 0.5 gives a fill at 0.065.
    fill.setAlphaF(static_cast<float>(backgroundOpacity * level.alphaF()));
    painter.fillPath(shape, fill);
    // The text lies on the tint, so contrast is measured against the tint laid over the backdrop,
    // not the bare backdrop.
    const auto color =
        backdrop_ ? Contrast::firstReaching(4.5, Contrast::over(fill, *backdrop_), {level}) : level;

    int x = compact_ ? compactPadding : regularPadding;
    painter.drawPixmap(x, verticalPadding,
                       SystemSymbol::pixmap(symbolName(level_), symbolSize(), color, devicePixelRatioF()));
    if (compact_)
        return;
    x += symbolSize() + symbolSpacing;
    painter.setPen(color);
    painter.drawText(QRect(x, verticalPadding, width() - x, symbolSize()), Qt::AlignLeft | Qt::AlignVCenter,
                     shownTitle());
}

} // namespace sorvik
