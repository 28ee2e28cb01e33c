#include "Sorvik/Explorer/BreadcrumbButton.hpp"

#include "Sorvik/Components/PlainToolTip.hpp"
#include "Sorvik/Components/TextStyle.hpp"

#include <QPainter>
#include <QPainterPath>

namespace sorvik {

namespace {

// The characters a name cut to its least keeps before the ellipsis.
constexpr int leastCharacters = 3;

} // namespace

BreadcrumbButton::BreadcrumbButton(const QString& name, bool isLast, QWidget* parent)
    : QAbstractButton(parent), isLast_(isLast) {
    setText(name);
    setAccessibleName(name);
    setFont(textFont(TextStyle::callout, isLast ? QFont::DemiBold : QFont::Normal));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QString BreadcrumbButton::shownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, textWidth());
}

QSize BreadcrumbButton::sizeHint() const {
    const auto metrics = fontMetrics();
    // A pixel for the rounding of the advance, which would otherwise cost the name its last letter.
    return {metrics.horizontalAdvance(text()) + 1 + 2 * horizontalPadding,
            metrics.height() + 2 * verticalPadding};
}

QSize BreadcrumbButton::minimumSizeHint() const {
    const auto least = fontMetrics().horizontalAdvance(text().left(leastCharacters) + QChar(0x2026)) + 1 +
                       2 * horizontalPadding;
    const auto whole = sizeHint();
    return {std::min(least, whole.width()), whole.height()};
}

int BreadcrumbButton::textWidth() const {
    return width() - 2 * horizontalPadding;
}

void BreadcrumbButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(rect());
    if (isLast_ || isDown() || hasFocus()) {
        auto fill = palette().color(QPalette::Highlight);
        fill.setAlphaF(isLast_ ? capsuleOpacity : capsuleOpacity / 2);
        QPainterPath capsule;
        capsule.addRoundedRect(area, area.height() / 2, area.height() / 2);
        painter.fillPath(capsule, fill);
    }
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(area.adjusted(horizontalPadding, 0, -horizontalPadding, 0),
                     Qt::AlignCenter | Qt::TextSingleLine, shownText());
}

void BreadcrumbButton::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    setToolTip(isElided() ? plainToolTip(text()) : QString());
}

} // namespace sorvik
