/*
 * Paints three capsules over one another from the same left edge: the full track, the used share
 * and the measured share. The shares are fixed at construction and used as factors of the current
 * width, so the bar follows a resize.
 */
#include "Sorvik/Scan/UsageBar.hpp"

#include "Sorvik/Components/Theme.hpp"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace sorvik {

namespace {

void capsule(QPainter& painter, const QRectF& rect, const QBrush& fill) {
    if (rect.width() <= 0)
        return;
    QPainterPath path;
    // Half the shorter side: a part 200 wide and 12 high gets radius 6, one only 4 wide gets 2.
    const qreal radius = std::min(rect.height(), rect.width()) / 2;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, fill);
}

} // namespace

UsageBar::UsageBar(double usedShare, double measuredShare, QWidget* parent)
    : QWidget(parent), usedShare_(usedShare), measuredShare_(measuredShare) {
    setObjectName("usageBar");
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void UsageBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal width = this->width();
    const qreal height = barHeight;
    capsule(painter, {0, 0, width, height}, Theme::tertiaryLabel().resolved(palette()));
    auto accent = palette().color(QPalette::Highlight);
    auto light = accent;
    light.setAlphaF(0.35f);
    capsule(painter, {0, 0, width * usedShare_, height}, light);
    // The gradient ends where the measured part ends, so the full accent colour falls on its right
    // edge at any share.
    QLinearGradient gradient(0, 0, width * measuredShare_, 0);
    gradient.setColorAt(0, accent.lighter(125));
    gradient.setColorAt(1, accent);
    capsule(painter, {0, 0, width * measuredShare_, height}, gradient);
}

} // namespace sorvik
