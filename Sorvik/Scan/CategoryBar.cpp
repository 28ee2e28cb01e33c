/*
 * Paints a category's share as two capsules, a faint full-width track and a gradient fill whose
 * width comes from fillWidth.
 */
#include "Sorvik/Scan/CategoryBar.hpp"

#include "Sorvik/Components/Theme.hpp"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace sorvik {

CategoryBar::CategoryBar(FileCategory category, std::int64_t bytes, std::int64_t total, QWidget* parent)
    : QWidget(parent), category_(category), bytes_(bytes), total_(total) {
    setObjectName("categoryBar");
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

double CategoryBar::fillWidth(double width, std::int64_t bytes, std::int64_t total) {
    const auto share = static_cast<double>(bytes) / static_cast<double>(std::max<std::int64_t>(total, 1));
    // For a width of 200, 25 of 100 bytes fill 50, while 1 of 1000 would fill 0.2 and is raised to
    // 4. In a bar narrower than the stub the lower bound drops to the width, which keeps the
    // bounds in the order clamp requires.
    return std::clamp(width * share, std::min(minimumFill, width), std::max(width, 0.0));
}

void CategoryBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = barHeight / 2.0;
    QPainterPath track;
    track.addRoundedRect(QRectF(0, 0, width(), barHeight), radius, radius);
    auto trackColour = Theme::tertiaryLabel().resolved(palette());
    trackColour.setAlphaF(trackColour.alphaF() * 0.6f);
    painter.fillPath(track, trackColour);

    const auto fill = fillWidth(width(), bytes_, total_);
    const auto colour = Theme::categoryColor(category_).resolved(palette());
    QLinearGradient gradient(0, 0, fill, 0);
    gradient.setColorAt(0, colour.lighter(115));
    gradient.setColorAt(1, colour);
    QPainterPath bar;
    // The horizontal radius shrinks with the fill: at 4 wide it is 2 rather than 5, so the two
    // ends meet without overlapping.
    bar.addRoundedRect(QRectF(0, 0, fill, barHeight), std::min(radius, fill / 2), radius);
    painter.fillPath(bar, gradient);
}

} // namespace sorvik
