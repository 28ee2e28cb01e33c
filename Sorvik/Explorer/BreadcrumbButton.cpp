#include "Sorvik/Explorer/BreadcrumbButton.hpp"

#include "Sorvik/Components/TextStyle.hpp"

#include <QPainter>
#include <QPainterPath>

namespace sorvik {

BreadcrumbButton::BreadcrumbButton(const QString& name, bool isLast, QWidget* parent)
    : QAbstractButton(parent), isLast_(isLast) {
    setText(name);
    setAccessibleName(name);
    setFont(textFont(TextStyle::callout, isLast ? QFont::DemiBold : QFont::Normal));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize BreadcrumbButton::sizeHint() const {
    const auto metrics = fontMetrics();
    return {metrics.horizontalAdvance(text()) + 2 * horizontalPadding,
            metrics.height() + 2 * verticalPadding};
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
                     Qt::AlignCenter | Qt::TextSingleLine, text());
}

} // namespace sorvik
